#include "app/quickpay/UnCardConsumeViewController.h"

#include <QRegularExpression>

#include "app/quickpay/AddBankCardViewController.h"
#include "app/quickpay/ReferralCode.h"
#include "app/quickpay/ServiceMerchants.h"
#include "app/quickpay/UnCardTableViewCell.h"
#include "app/shell/Notices.h"
#include "app/shell/TextTools.h"
#include "app/shell/Unity.h"
#include "platform/ui/TableView.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<UnCardConsumeViewController>("UnCardConsumeViewController");

}  // namespace

void UnCardConsumeViewController::viewDidLoad() {
    addleftAndTitle("快捷支付");
    table_ = new TableView;
    table_->rowCount = [this](int) { return m_Data->size(); };
    table_->rowHeight = [](IndexPath) { return UnCardTableViewCell::rowHeight(); };
    table_->cell = [this](IndexPath index) {
        return new UnCardTableViewCell((*m_Data)[index.row], UnCardTableViewCell::listLook(index.row == 0));
    };
    table_->onSelect = [this](IndexPath index) { payWith((*m_Data)[index.row]); };
    table_->onDelete = [this](IndexPath index) { deleteCard((*m_Data)[index.row]); };
    // The list is loaded at each appearance; pulling it asks for nothing.
    table_->onRefresh = table_->onLoadMore = [this] { after(3s, [this] { table_->endLoading(); }); };
    table_->setPullColors(kBackground, kGrey);
    addCardEntry_ = addCardEntry([this] { pushAddBank(); }, scaled(15));
    setBackground(kWhite);
    setContent(column({rule({.thickness = 1}), grow(cardListFrame(table_, addCardEntry_))}, 0));
}

void UnCardConsumeViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    addCardEntry_->setEnabled(false);
    getMerchantList();
}

void UnCardConsumeViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    cardChecks_.renew();
}

void UnCardConsumeViewController::getMerchantList() {
    requestMerchants({
        .progress = "正在加载...",
        .onSuccess = [this](const RetrunVO& reply) { chooseMerchant(merchantsOf(reply)); },
        .onRefusal = flashingMessage(1500ms),
        .onNetworkFailure = alerting("网络异常，请稍后再试"),
    });
}

void UnCardConsumeViewController::chooseMerchant(const QList<MerchantList>& merchants) {
    addCardEntry_->setEnabled(true);
    for (const MerchantList& merchant : merchants) {
        if (merchant.merchantName == kQuickMerchantName && quickCustomerNo.isEmpty())
            NotificationCenter::post(notices::kAddCustomer, {kQuickMerchantName, "", merchant.customerNo});
    }

    const MerchantList* chosen = merchantToWorkUnder(merchants);
    currentCustomerNo_ = orEmpty(chosen ? chosen->customerNo : Util::get_customerNo());
    const bool isOfWallet = chosen && chosen->merchantName != kQuickMerchantName && chosen->posSn.isEmpty();
    if (!chosen) {
        referral::askForCode(
            *this, [this](const QString& code) { submitReferralCode(code); }, [this] { pop(); });
    } else if (!currentCustomerNo_.isEmpty() || !isOfWallet) {
        load_data_for_card();
    }
}

void UnCardConsumeViewController::requestCards(Dictionary params, const QString& progress) {
    params["username"] = Util::get_username();
    request<RetrunVO>(Call::Read, "QueryAllQuickCards.action", params,
                      {
                          .progress = progress,
                          .onSuccess =
                              [this](RetrunVO data) {
                                  data.obj = data.raw;
                                  showCards(data.records<NoCardConstanceVO>("list"));
                              },
                          .onRefusal =
                              [this](const RetrunVO& refusal) {
                                  showCards({});
                                  CustomAlertView::showMsg(refusal.msg);
                              },
                      });
}

void UnCardConsumeViewController::showCards(const QList<NoCardConstanceVO>& cards) {
    table_->reloadData(m_Data, cards);
}

void UnCardConsumeViewController::deleteCard(const NoCardConstanceVO& card) {
    const auto removeRow = [this, deleted = card.raw](const auto&) {
        table_->reloadData(m_Data, [&](QList<NoCardConstanceVO>& cards) {
            cards.removeIf([&](const NoCardConstanceVO& saved) { return saved.raw == deleted; });
        });
    };
    requestDeletion("DeleteEposCode.action", {{"userName", Util::get_username()}, {"id", card.id}}, removeRow,
                    [this] { load_data_for_card(); });
}

void UnCardConsumeViewController::pushAddBank() {
    request<UserVO>(Call::Read, "QueryDetailInfoNew.action",
                    {{"username", Util::get_username()}, {"customerNo", currentCustomerNo_}},
                    {
                        .progress = "",
                        .onSuccess = [this](const UserVO& merchant) { openNewCard(merchant); },
                        .onNetworkFailure = alerting("网络异常，请稍后再试！"),
                    });
}

void UnCardConsumeViewController::submitReferralCode(const QString& code) {
    if (!QRegularExpression(R"(\A[0-9]+\z)").match(code).hasMatch())
        return CustomAlertView::showMsg("邀请码为10位数字，请重新填写。");
    const auto networkFailure = flashing("当前网络异常，请稍后重试", 1s);
    const auto fetchDetails = [=, this](const auto&) {
        request<UserVO>(Call::Read, "QueryDetailInfoNew.action", loginParams(),
                        {
                            .progress = "",
                            .onSuccess = [=, this](const UserVO& merchant) { openNewCard(merchant, code); },
                            .onRefusal = flashingMessage(1s),
                            .onNetworkFailure = networkFailure,
                        });
    };
    const auto leave = [this](const OrdersVODetail& refusal) {
        ProgressView::flash(refusal.msg, 1s);
        after(1s, [this] { pop(); });
    };
    referral::verify(*this, code, {.onSuccess = fetchDetails, .onRefusal = leave, .onNetworkFailure = networkFailure});
}

void UnCardConsumeViewController::openNewCard(const UserVO& merchant, const QString& agentNo) {
    auto screen = Unity::getXibViewController<AddBankCardViewController>("AddBankCardViewController");
    screen->payment = payment;
    screen->name = merchant.legalPerson;
    screen->idNum = merchant.identityNo;
    screen->customerNo = currentCustomerNo_;
    screen->agentNo = agentNo;
    push(std::move(screen));
}

}  // namespace vantelo
