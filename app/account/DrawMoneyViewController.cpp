/*
 * Leads a withdrawal through three stages with one button each: query the order, photograph the
 * slip and card, submit. params_ carries the data along: the first query starts it with card tail
 * and reference, the reply adds the order's fields, the submission adds the photo. Query and
 * submission call the same action, but the query goes out with the order keys empty. An answer to
 * the submission ends the screen, while an unknown outcome leads to a new query.
 */
#include "app/account/DrawMoneyViewController.h"

#include "app/account/CameraViewController.h"
#include "app/account/PhotoSlot.h"
#include "app/shell/Amount.h"
#include "platform/devices/Devices.h"
#include "platform/devices/PhotoAlbum.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr char kAction[] = "PosT0.action";
// What the submission adds to the query's keys, which the query sends empty.
constexpr const char* kOrderKeys[] = {"orderDateTime", "bankNoImg1P", "orderStatus", "customerNo", "code", "orderId"};
constexpr int kCardTailLength = 6;
constexpr int kReferenceLength = 12;
constexpr int kButtonAreaHeight = 130;

}  // namespace

void DrawMoneyViewController::viewDidLoad() {
    addleftAndTitle("提现");
    setBackground(kWhite);
    cardTail_ = (new TextField("请输入结算卡后6位"))->limitedTo(kCardTailLength);
    reference_ = (new TextField("请输入12位参考号"))->limitedTo(kReferenceLength);
    Box* referenceRow = formRow("参考号", reference_);
    Box* cardRow = formRow("结算卡后六位", cardTail_);
    // Gives the shorter caption the width of the longer one, so that both fields start at the same
    // place.
    referenceRow->findChild<QLabel*>()->setMinimumWidth(cardRow->findChild<QLabel*>()->minimumWidth());

    payStateView_ = column({}, 6)->padded(kMargin, kGap);
    checkBtn_ = button("查询", [this] { checkBtnAction(); });
    photoBtn_ = button("拍照", [this] { photoBtnAction(); });
    drawBtn_ = button("提现", [this] { drawBtnAction(); });

    Box* notes = column({}, 2);
    for (const char* note : {"*提示 :", "1.请将小票和银行卡放在一起拍照", "2.该功能仅支持传统POS商户"})
        notes->add(label(note, kCaption, kRed));
    Box* buttonArea =
        column({notes, checkBtn_, photoBtn_, drawBtn_}, 8)->padded(kMargin, 4)->withHeight(kButtonAreaHeight);
    setContent(page({cardRow, separator(0), referenceRow, separator(0), payStateView_, space(kGap), buttonArea}, 0, 0));
    showOnly(checkBtn_);
}

void DrawMoneyViewController::showOnly(QWidget* button) {
    // Exactly one stage is open at a time; the order's state is visible in all but the first.
    for (QWidget* each : {checkBtn_, photoBtn_, drawBtn_}) each->setVisible(each == button);
    payStateView_->setVisible(button != checkBtn_);
}

void DrawMoneyViewController::checkBtnAction() {
    if (cardTail_->isEmpty() || reference_->isEmpty()) return CustomAlertView::showMsg("输入信息不能为空");
    const QString cardTail = *cardTail_->text(), reference = *reference_->text();
    // The fields stop at 6 and 12 characters, so refusing anything shorter demands the exact
    // length: a tail of 5 does not pass.
    if (cardTail.size() < kCardTailLength || reference.size() < kReferenceLength)
        return CustomAlertView::showMsg("请输入正确查询信息");

    params_ = {{"pan", cardTail}, {"external", reference}};
    // Together with the fresh assignment above, this keeps nothing from an earlier query.
    for (const char* key : kOrderKeys) params_[key] = "";
    queryOrder([](const T0posVO& order) { CustomAlertView::showMsg(order.msg); });
}

// Serves the first query, which announces the reply's message, and the query after a submission
// without an answer, which passes an empty function and just refreshes the state.
void DrawMoneyViewController::queryOrder(const std::function<void(const T0posVO&)>& tell) {
    // Blanks the order keys in a copy. By the second query params_ already holds the photo and the
    // order's fields, and those must neither go out with the query nor be lost.
    Dictionary query = params_;
    for (const char* key : kOrderKeys) query[key] = "";
    request<T0posVO>(Call::Read, kAction, query,
                     {
                         .progress = "正在查询",
                         .onSuccess =
                             [=, this](const T0posVO& order) {
                                 tell(order);
                                 showOrder(order);
                             },
                         .onRefusal = [this](const T0posVO& refusal) { alertThenLeave(refusal.msg); },
                     });
}

void DrawMoneyViewController::showOrder(const T0posVO& order) {
    params_.insert({{"orderDateTime", order.orderDateTime},
                    {"orderStatus", order.orderStatus},
                    {"customerNo", order.customerNo},
                    {"code", order.code},
                    {"orderId", order.orderId}});
    // From here on params_ describes the order found for these two inputs, so they must no longer
    // change.
    cardTail_->setEnabled(false);
    reference_->setEnabled(false);

    // A repeated query replaces the old lines. Only direct children are listed, because a deleted
    // widget takes its own children along and a full list would delete those twice.
    qDeleteAll(payStateView_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    for (const QString& line :
         {sentence("交易时间:%1", order.orderDateTime), sentence("交易状态:%1", order.orderStatus),
          sentence("提现状态:%1", order.orderCreditStatus)})
        payStateView_->add(label(line, kBody, kSecondary));
    payStateView_->add(label("交易金额:" + Amount::fromText(order.amount).text(), kTitle)->bold());
    // After a repeated query the photo is already there, so the merchant can go straight on to
    // submitting.
    showOnly(photo_.isNull() ? photoBtn_ : drawBtn_);
}

void DrawMoneyViewController::photoBtnAction() {
    CameraViewController::offer(*this, "获取图片", [this](const QImage& photo) {
        // Held as an image; drawBtnAction() turns it into text only when it is sent.
        photo_ = photo;
        // The album's copy is for the merchant; the withdrawal does not depend on it.
        devices().photoAlbum->save(photo);
        showOnly(drawBtn_);
    });
}

// Nothing is sent unless the photo can be turned into text. Success and refusal are treated alike:
// the message is shown and the screen left, so only an unknown outcome allows another try, and
// that after a fresh look at the order.
void DrawMoneyViewController::drawBtnAction() {
    const std::optional<QString> photo = photoText(photo_);
    if (!photo) return;
    params_["bankNoImg1P"] = *photo;
    const auto tell = [this](const RetrunVO& result) { alertThenLeave(result.msg); };
    // Without an answer the order is queried again, and its state shown before 提现 is offered again.
    const auto reread = [this] { queryOrder([](const T0posVO&) {}); };
    request<RetrunVO>(Call::Write, kAction, params_,
                      {.progress = "正在提交",
                       .onSuccess = tell,
                       .onRefusal = tell,
                       .onUnknownOutcome = unknownOutcomeThen("网络连接超时,请以查询到的提现状态为准", reread)});
}

void DrawMoneyViewController::alertThenLeave(const QString& message) {
    // No second request may go out in the moment between the alert and leaving.
    setEnabled(false);
    // Goes home half a second after the alert is answered. Nothing here enables the screen again,
    // so this can only be a last step.
    Alert::show({"提示", message}, *this, [this](int) { after(500ms, [this] { popToHome(); }); });
}

}  // namespace vantelo
