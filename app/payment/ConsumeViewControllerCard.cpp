/*
 * Takes a card payment from the typed amount to its slip or its failure screen. The button handler
 * gathers the payment and hands it to the reader, or first to the merchant choice. The card's data
 * comes back as a notice, beginTrans sends the one request with it, and a second notice brings the
 * verdict. Each of these two notices is unsubscribed as it arrives, so neither is handled twice
 * for one payment.
 */
#include "app/account/BindBankCardViewController.h"
#include "app/binding/ChangeUserViewController.h"
#include "app/payment/CardRoad.h"
#include "app/payment/ConsumeViewController.h"
#include "app/payment/ProductPanel.h"
#include "app/payment/TevoFailViewController.h"
#include "app/records/PayDetailVC.h"
#include "app/shell/AccountInfo.h"
#include "platform/ui/Alert.h"

namespace vantelo {
namespace {

constexpr Duration kPauseBeforeRequest = 1500ms;

}  // namespace

void ConsumeViewController::prepareCardPayment() {
    NotificationCenter::observe(*this, notices::kBindingCardState, [this] { isBinding = true; });
    NotificationCenter::observe(*this, notices::kPostMdic, [this](const Dictionary& card) { set_Postdic(card); });
    if (const auto merchant = AccountInfo::defaultMerchant())
        NotificationCenter::post(notices::kChangeCustomer, *merchant);
}

void ConsumeViewController::actionCardPayWithButton() {
    if (!checkAmount(
            {"交易金额大于今日剩余消费额度,无法交易,请重新输入交易金额!", "单笔消费金额最高%1元，请重新输金额"}))
        return;
    // Only an amount strictly above systemLimit is in excess: with a limit of 1000, 1000.00 passes
    // and 1000.01 needs a settlement card. A missing limit reads 0, so any positive amount then
    // needs one.
    CardPayment payment{.amount = amount(),
                        .prdName = productsView_->product(),
                        .coordinate = main_street_,
                        .isExcessAmount = amount() > Amount::fromText(systemLimit)};
    if (payment.isExcessAmount && !isBinding) return askToBindSettlementCard();
    if (main_street_.isNull()) return CustomAlertView::showMsg("当前未获取到地理位置，请允许app访问您的位置!");

    const std::optional<MerchantChoice> merchant = AccountInfo::defaultMerchant();
    if (!merchant) return chooseMerchant(payment);
    payment.merchant = *merchant;
    openReader(*this, readiness_, payment);
}

void ConsumeViewController::askToBindSettlementCard() {
    ui::Alert::show({{}, "请先绑定结算卡，再进行实名认证", {"稍后再去", "现在就去"}}, *this, [this](int button) {
        // Button 0 is the first label, which puts the binding off and drops the amount.
        if (button == 0) return clearAmount();
        auto binding = BindBankCardViewController::make();
        binding->isFromConsume = true;
        push(std::move(binding));
    });
}

void ConsumeViewController::chooseMerchant(const CardPayment& payment) {
    auto choice = std::make_unique<ChangeUserViewController>();
    choice->posSn = posSn_xiaofeiVC;
    choice->customerNo = customerNo;
    choice->name = merchantName;
    choice->payment = payment;
    push(std::move(choice));
}

// Unsubscribing comes before the pause, so a second card notice during it cannot start a second
// request. The delayed call holds its own copy of the dictionary, as the reference may be gone by
// then.
void ConsumeViewController::set_Postdic(const Dictionary& cardDictionary) {
    NotificationCenter::stopObserving(*this, notices::kPostMdic);
    after(kPauseBeforeRequest, [=, this] { beginTrans(cardDictionary); });
}

void ConsumeViewController::beginTrans(const Dictionary& cardDictionary) {
    // Subscribed before the start is announced, so that no verdict can come too early to be heard.
    NotificationCenter::observe(*this, notices::kTransactionSuccess,
                                [this](const Verdict& verdict) { transactionSuccess(verdict); });
    NotificationCenter::post(notices::kTransactionStart);
    const auto report = [this](const OrdersVODetail2& record) {
        detail_ = record;
        NotificationCenter::post(notices::kTransactionResults, record);
    };
    // The request has no number by which the server could tell a repeat, so it is never sent again.
    request<OrdersVODetail2>(Call::Write, "DoTrans.action", cardDictionary,
                             {.onSuccess = report, .onRefusal = report, .onUnknownOutcome = [] {
                                  NotificationCenter::post(notices::kTransactionResults, std::nullopt);
                              }});
}

void ConsumeViewController::transactionSuccess(const Verdict& verdict) {
    NotificationCenter::stopObserving(*this, notices::kTransactionSuccess);
    clearAmount();
    if (verdict.isSuccess) {
        auto slip = std::make_unique<PayDetailVC>();
        // Moves the record to the slip and leaves an empty one for the next payment.
        slip->noCardvo2 = std::exchange(detail_, {});
        return push(std::move(slip));
    }
    auto failure = std::make_unique<TevoFailViewController>();
    failure->failString = verdict.msg;
    push(std::move(failure));
}

}  // namespace vantelo
