#include "app/payment/BCardConsumeEnterViewController.h"

#include "app/payment/CardPrompt.h"
#include "app/payment/CardRoad.h"
#include "app/payment/ConsumeViewController.h"
#include "app/payment/PaymentSummary.h"
#include "app/shell/Unity.h"

namespace vantelo {

using namespace ui;

namespace {

const bool kIsScene = Unity::addScene<BCardConsumeEnterViewController>("BCardConsumeEnterViewController");

}  // namespace

void BCardConsumeEnterViewController::viewDidLoad() {
    addleftAndTitle("请插卡或刷卡");
    setContent(column({new CardPrompt, makePaymentSummary(payment), stretch()}, 0));
    read_ = CardRead::make(*this, {.posSn = payment.merchant.posSn,
                                   .amount = payment.amount,
                                   .onCard = [this](CardData card) { onCard(std::move(card)); },
                                   .onCancelled = [this] { popToAmount(); }});
}

void BCardConsumeEnterViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    if (read_) read_->start();
}

void BCardConsumeEnterViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    if (read_) read_->stop();
}

void BCardConsumeEnterViewController::backItemButton() {
    if (read_) read_->abandon();
    popToAmount();
}

// Every card of every reader family passes here, before the PIN and signature screens.
void BCardConsumeEnterViewController::onCard(CardData card) {
    if (payment.isExcessAmount) return getCardTypeAndBankNameAuthenticationDict(card);
    continueWithCard(*this, payment, std::move(card));
}

void BCardConsumeEnterViewController::popToAmount() {
    popTo<ConsumeViewController>();
}

}  // namespace vantelo
