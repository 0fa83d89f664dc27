// The real-name gate: above the system limit, only a card that is certified in its holder's name may pay.
#include "app/payment/BCardConsumeEnterViewController.h"
#include "app/payment/CardRoad.h"
#include "app/payment/WriteCardInfomationVC.h"
#include "platform/ui/Alert.h"

namespace vantelo {

using ui::Alert;

void BCardConsumeEnterViewController::getCardTypeAndBankNameAuthenticationDict(const CardData& card) {
    const CardToVerify subject{card.cardNumber, card.family->kind};
    const auto verify = [this, card, subject](const RetrunVO& answer) {
        CardToVerify known = subject;
        known.takeCardType(answer);
        authenticationVerifyParameterDict(card, known);
    };
    const auto giveUp = [this](const RetrunVO& refusal) {
        if (!isInView()) return;
        Alert::show({"提示", CardToVerify::cardTypeRefusalText(refusal.msg)}, *this, [this](int) { popToAmount(); });
    };
    const std::optional<Dictionary> params = subject.cardTypeParams();
    // The merchant has been told why the number cannot be asked about; the read is over, and the amount screen asks
    // for a card anew.
    if (!params) return popToAmount();
    request<RetrunVO>(Call::Read, "FindCardType.action", *params,
                      {.progress = "",
                       .onSuccess = verify,
                       .onRefusal = giveUp,
                       .onNetworkFailure = flashing("网络异常，请稍后再试", 1500ms)});
}

void BCardConsumeEnterViewController::authenticationVerifyParameterDict(const CardData& card,
                                                                        const CardToVerify& subject) {
    const auto offerForm = [=, this](const RetrunVO&) {
        Alert::show({{}, "您的卡片未实名认证，为了更好的体验是否是否去试试？", {"稍后再去", "现在就去"}}, *this,
                    [=, this](int button) { button == 0 ? popToAmount() : openForm(card, subject); });
    };
    request<RetrunVO>(Call::Read, "AuthenticationVerify.action", subject.verificationParams(),
                      {.progress = "",
                       .onSuccess = [this, card](const RetrunVO&) { continueWithCard(*this, payment, card); },
                       .onRefusal = offerForm,
                       .onNetworkFailure = alerting("网络异常，请稍后再试！")});
}

void BCardConsumeEnterViewController::openForm(CardData card, const CardToVerify& subject) {
    auto form = std::make_unique<WriteCardInfomationVC>();
    form->card = subject;
    form->onBack = [this, isFromLibrary = card.isFromLibrary(), isICC = card.isICC] {
        if (isFromLibrary) answerLibraryCard(isICC, false);
        popToAmount();
    };
    // The form stays on the stack, but no way leads back to it, so the card's data go once the next screen has them.
    form->onVerified = [this, card = std::move(card)](const QString&) mutable {
        if (continueWithCard(*this, payment, card)) card = {};
    };
    push(std::move(form));
}

}  // namespace vantelo
