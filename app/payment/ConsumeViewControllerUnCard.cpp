/*
 * Starts quick payments and wallet payments from the amount screen. Quick payment hands amount,
 * place and product to a card screen of its own. A wallet payment settles which merchant number to
 * use, asks for a referral code if it has none, places an order and shows the order's address as a
 * code. These steps share weChatCustomerNo, customerNo and verifiedAgentNo_, while the amount is
 * read once at the button and passed along.
 */
#include "app/payment/ConsumeViewController.h"
#include "app/payment/ProductPanel.h"
#include "app/quickpay/ReferralCode.h"
#include "app/quickpay/ServiceMerchants.h"
#include "app/quickpay/TwoDimensionalCodeVC.h"
#include "app/quickpay/UnCardConsumeViewController.h"
#include "app/shell/QRImageExtension.h"
#include "app/shell/Unity.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Alert.h"

namespace vantelo {
namespace {

QString channelId() {
    return UserSettings::standard().text("channelId");
}

}  // namespace

void ConsumeViewController::loadWalletMerchant() {
    const auto keepLastListed = [this](const RetrunVO& reply) {
        // Cleared first, so a reply that lists no match also forgets an earlier number. Of several
        // matches the last one wins. A network failure only alerts and keeps what was known.
        listedWalletNo_.reset();
        for (const MerchantList& merchant : merchantsOf(reply))
            if (merchant.merchantName == payKind().merchantName) listedWalletNo_ = merchant.customerNo;
    };
    requestMerchants({.onSuccess = keepLastListed, .onNetworkFailure = alerting("网络异常，请稍后再试")});
}

void ConsumeViewController::announceServiceMerchant() {
    // Every kind but quick payment goes by the wallet number. An empty number is not announced.
    const QString number = payType == PayType::Quick ? quickCustomerNo : weChatCustomerNo;
    if (!number.isEmpty()) NotificationCenter::post(notices::kChangeCustomer, {payKind().merchantName, "", number});
}

void ConsumeViewController::actionUnCardPayWithButton() {
    if (!checkAmount(
            {"交易金额大于今日消费额度，无法交易,请重新输入交易金额!", "单笔消费金额最高%1元，请重新输金额。"}))
        return;
    // Null means not located yet. A wallet order carries no place, but is not started without one
    // either.
    if (main_street_.isNull()) return CustomAlertView::showMsg("请允许app访问您的位置!");
    if (payType != PayType::Quick) return payByWallet(amount());

    auto cards = Unity::getXibViewController<UnCardConsumeViewController>("UnCardConsumeViewController");
    cards->payment = {amount(), main_street_, productsView_->product()};
    cards->quickCustomerNo = quickCustomerNo;
    push(std::move(cards));
}

void ConsumeViewController::payByWallet(Amount amount) {
    // This alert does not end the method: the order goes ahead behind it, with an empty channel id
    // if it is a WeChat one.
    if (channelId().isEmpty())
        CustomAlertView::showMsg("您禁用霁榕的通知。\n请在\"设置 —> 通知 —> 霁榕 -> 通知 -> 允许通知\"中设置为可用。");
    // A listed number replaces the one held, and customerNo is emptied for the whole screen, not
    // just for this order. A referral code is asked for only when nothing is listed and both
    // numbers are empty.
    if (listedWalletNo_) {
        weChatCustomerNo = *listedWalletNo_;
        customerNo = "";
    } else if (weChatCustomerNo.isEmpty() && customerNo.isEmpty()) {
        return referral::askForCode(*this, [=, this](const QString& code) { verifyReferralCode(code, amount); });
    }
    placeWalletOrder(amount);
}

void ConsumeViewController::verifyReferralCode(const QString& code, Amount amount) {
    referral::verify(*this, code,
                     {
                         .onSuccess =
                             [=, this](const auto&) {
                                 // Set before the order is placed, which reads it as agentNo. It
                                 // stays set for later orders from this screen.
                                 verifiedAgentNo_ = code;
                                 placeWalletOrder(amount);
                             },
                         .onRefusal = flashingMessage(1s),
                         .onNetworkFailure =
                             [this] {
                                 ui::ProgressView::flash("当前网络异常，请稍后重试", 1s);
                                 // Waits as long as the message shows, so that it can be read
                                 // before the screen goes. A refusal leaves the merchant here to
                                 // try again.
                                 after(1s, [this] { popToHome(); });
                             },
                     });
}

void ConsumeViewController::placeWalletOrder(Amount amount) {
    const bool isAlipay = payType == PayType::Alipay;
    // The other two wallets take no orders yet.
    if (!isAlipay && payType != PayType::WeChat) return;

    Dictionary params{{"userName", Util::get_username()},
                      {"prdtName", productsView_->product()},
                      {"customerNo", customerNo},
                      {"agentNo", verifiedAgentNo_},
                      {"realName", realName}};
    // Both orders carry the same wallet number, each under its own key, and each writes the amount
    // in its own format.
    if (isAlipay) {
        params.insert({{"type", "4"}, {"amount", amount.text()}, {"aLiCustomerNo", weChatCustomerNo}});
    } else {
        params.insert({{"type", "3"},
                       {"amount", amount.textWithSixDecimals()},
                       {"weChatCustomerNo", weChatCustomerNo},
                       {"channelId", channelId()},
                       {"phoneType", "IOS"}});
    }

    // The first order, even a refused one, may have opened the wallet's merchant.
    const auto announceNewMerchant = [this] {
        if (weChatCustomerNo.isEmpty())
            NotificationCenter::post(notices::kAddCustomer, {payKind().merchantName, "", weChatCustomerNo});
    };
    // An order is paid only through its code, which a lost answer never shows: a second order is no second payment.
    request<OrderNoModel>(
        Call::Read, isAlipay ? "ALiPayOrder.action" : "WeChatOrder.action", params,
        {
            .progress = "",
            .onSuccess =
                [=, this](const OrderNoModel& order) {
                    announceNewMerchant();
                    // An order whose address makes no code has failed as far as the merchant can tell.
                    if (!fitsInQRCode(order.url)) return CustomAlertView::showMsg("无法生成二维码，请重新发起交易");
                    showCode(order, amount);
                },
            .onRefusal =
                [=](const OrderNoModel& refusal) {
                    announceNewMerchant();
                    CustomAlertView::showMsg(refusal.msg);
                },
            .onNetworkFailure =
                [this] {
                    // Leads home only from the alert's callback, whichever button is reported.
                    ui::Alert::show({"确定", "当前网络异常，请稍后重试！"}, *this, [this](int) { popToHome(); });
                },
        });
}

void ConsumeViewController::showCode(const OrderNoModel& order, Amount amount) {
    auto screen = std::make_unique<TwoDimensionalCodeVC>();
    screen->isAlipay = payType == PayType::Alipay;
    // The amount the order was placed for, whatever the keypad has come to show since.
    screen->amount = amount;
    screen->codeUrl = order.url;
    screen->customerNo = order.aLiCustomerNo;
    screen->externalid = order.externalId;
    push(std::move(screen));
}

}  // namespace vantelo
