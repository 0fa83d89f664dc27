/*
 * Asks for the type of the card that was read and opens the form with it. The form's two exits, a
 * refusal and this screen's own back button all end in popToList(), so the merchant lands on the
 * list of cards and not on a step already done.
 */
#include "app/account/CertificationWriteVC.h"

#include "app/account/CertificationSteps.h"
#include "app/account/CertificationVC.h"
#include "app/payment/WriteCardInfomationVC.h"
#include "platform/ui/Alert.h"

namespace vantelo {

void CertificationWriteVC::viewDidLoad() {
    addleftAndTitle("请填写银行卡信息");
    setContent(certificationPage(CertificationStep::FillInDetails, "填写银行卡信息", [this] { getCardType(); }));
}

void CertificationWriteVC::getCardType() {
    request<RetrunVO>(Call::Read, "FindCardType.action", card.cardTypeParams(),
                      {
                          .progress = "",
                          .onSuccess = [this](const RetrunVO& cardType) { openForm(cardType); },
                          .onRefusal = [this](const RetrunVO& refusal) { wasRefused(refusal); },
                          .onNetworkFailure = alerting("网络异常，请稍后再试"),
                      });
}

void CertificationWriteVC::openForm(const RetrunVO& cardType) {
    auto form = std::make_unique<WriteCardInfomationVC>();
    // The form gets a copy, and only that copy takes the type; this screen's card stays as it was
    // for another tap.
    form->card = card;
    form->card.takeCardType(cardType);
    form->onVerified = [this](const QString&) { popToList(); };
    form->onBack = [this] { popToList(); };
    push(std::move(form));
}

void CertificationWriteVC::wasRefused(const RetrunVO& refusal) {
    // A refusal that arrives when the screen is out of view is dropped, as its alert would end in
    // a jump back to the list.
    if (isInView())
        ui::Alert::show({"提示", CardToVerify::cardTypeRefusalText(refusal.msg)}, *this, [this](int) { popToList(); });
}

void CertificationWriteVC::popToList() {
    popTo<CertificationVC>();
}

}  // namespace vantelo
