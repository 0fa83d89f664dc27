/*
 * Lists the certification records and offers deleting one or adding another. The table's callbacks
 * read cards_ directly, so a change to the list goes through reloadData, which takes the list and
 * its new content together. Each appearance empties the list and fetches it again, so a card
 * certified on the screens above shows up on return.
 */
#include "app/account/CertificationVC.h"

#include "app/account/CertificationListCell.h"
#include "app/account/CertificationReadVC.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TableView.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr Duration kReadingTime = 1500ms;
constexpr QColor kHeaderText(121, 121, 121);
constexpr int kCardRow = 70;
// The largest display draws the rows this much shorter than its scale alone would.
constexpr int kLargestDisplayTrim = 10;

int cardRowHeight() {
    // The trim comes after scaling and before rounding: with a factor of 1.1, for example, 70
    // becomes 77, and 67 on the largest display.
    return qRound(kCardRow * autoSizeScaleY() - (isScreen(kScreen414x736) ? kLargestDisplayTrim : 0));
}

}  // namespace

void CertificationVC::viewDidLoad() {
    addleftAndTitle("实名认证");
    table_ = new TableView;
    table_->rowCount = [this](int) { return static_cast<int>(cards_->size()); };
    table_->rowHeight = [](IndexPath) { return cardRowHeight(); };
    table_->cell = [this](IndexPath index) { return new CertificationListCell((*cards_)[index.row], index.row == 0); };
    // An empty list gives the header no height, so the caption does not stand above nothing.
    table_->headerHeight = [this](int) { return cards_->isEmpty() ? 0 : scaledY(35); };
    table_->header = [](int) {
        return row({label("认证记录", scaled(13), kHeaderText)})->padded(kMargin, 0)->filled(kBackground);
    };
    table_->onDelete = [this](IndexPath index) { deleteCard((*cards_)[index.row].Id); };

    Box* adding = row({stretch(), icon("add_circle_outline", scaled(16), kOrange), space(5),
                       label("添加银行卡", scaled(15), kOrange), stretch()},
                      0);
    // The whole bar takes the tap, not just the icon and its label.
    auto* bar = new Tappable(column({rule({.thickness = 1}), grow(adding)}, 0)->filled(kWhite),
                             [this] { addCardCertification(); });
    bar->setFixedHeight(scaledY(55));
    setContent(column({grow(table_), bar}, 0));
}

void CertificationVC::viewWillAppear() {
    BaseViewController::viewWillAppear();
    getWhiteListData();
}

void CertificationVC::getWhiteListData() {
    // Clears the old rows first, so that a refusal or a network failure leaves an empty list and
    // not an outdated one.
    showCards({});
    request<RetrunVO>(Call::Read, "FindNameList.action", {{"userName", Util::get_username()}},
                      {
                          .progress = "正在加载...",
                          .onSuccess =
                              [this](RetrunVO data) {
                                  // The list lies at the top of this reply, so the whole raw reply
                                  // is put in place of obj before the records are read. The
                                  // handler takes data by value to be able to do so.
                                  data.obj = data.raw;
                                  showCards(data.records<CertificationModel>("list"));
                              },
                          .onRefusal =
                              [](const RetrunVO& data) {
                                  // "init" only says that no card has been certified yet.
                                  if (data.code != u"init") ProgressView::flash(data.msg, kReadingTime);
                              },
                          .onNetworkFailure = flashing("当前网络异常，请稍后重试", kReadingTime),
                      });
}

void CertificationVC::showCards(const QList<CertificationModel>& cards) {
    table_->reloadData(cards_, cards);
}

// One callback edits the list on the screen, the other fetches it again from the server. Both run
// later, and id refers to a string inside cards_, so the row's callback keeps a copy.
void CertificationVC::deleteCard(const QString& id) {
    // The record's code decides, but a refusal shows the envelope's message.
    const auto removeRow = [this, id](const auto&) {
        table_->reloadData(cards_, [&](QList<CertificationModel>& cards) {
            // Matches by id and not by row, since the list may have been reloaded while the
            // request was under way.
            cards.removeIf([&](const CertificationModel& card) { return card.Id == id; });
        });
    };
    requestDeletion("DeleteNameList.action", {{"username", Util::get_username()}, {"id", id}}, removeRow,
                    [this] { getWhiteListData(); });
}

void CertificationVC::addCardCertification() {
    push(std::make_unique<CertificationReadVC>());
}

}  // namespace vantelo
