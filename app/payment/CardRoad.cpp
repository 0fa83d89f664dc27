/*
 * Leads a card payment from one screen to the next and closes a library reader's card dialogue.
 * The connect, card-read and PIN screens are given the payment before they are pushed; for the
 * signature screen it is merged with the card into one dictionary. The functions at the end talk
 * to the reader alone and push nothing.
 */
#include "app/payment/CardRoad.h"

#include "app/binding/LanyaViewController.h"
#include "app/binding/ReaderReadiness.h"
#include "app/binding/ShareOrvek.h"
#include "app/payment/BCardConsumeEnterViewController.h"
#include "app/payment/BCardConsumePasswordViewController.h"
#include "app/payment/BCardSignViewController.h"

namespace vantelo {

void openReader(ui::Screen& from, ReaderReadiness& readiness, const CardPayment& payment) {
    // The outcome may come after this function has returned, so the payment is captured by value;
    // the screen is held by reference and must still exist then.
    readiness.check(payment.merchant.posSn, [&from, payment](ReaderReadiness::Outcome outcome) {
        if (outcome == ReaderReadiness::Outcome::Ready) return openCardRead(from, payment);
        auto connect = std::make_unique<LanyaViewController>();
        connect->posSn_lanyaVC = payment.merchant.posSn;
        connect->payment = payment;
        from.push(std::move(connect));
    });
}

void openCardRead(ui::Screen& from, const CardPayment& payment) {
    auto read = std::make_unique<BCardConsumeEnterViewController>();
    read->payment = payment;
    from.push(std::move(read));
}

bool continueWithCard(ui::Screen& from, const CardPayment& payment, const CardData& card) {
    if (card.isFromLibrary()) return openSignature(from, payment, card);
    auto pinEntry = std::make_unique<BCardConsumePasswordViewController>();
    pinEntry->payment = payment;
    pinEntry->card = card;
    from.push(std::move(pinEntry));
    return true;
}

bool openSignature(ui::Screen& from, const CardPayment& payment, const CardData& card) {
    std::optional<Dictionary> params = cardDictionary(payment, card);
    // Checked before the screen is made, so a failure pushes nothing and the caller still holds
    // the card.
    if (!params) return false;
    auto signature = std::make_unique<BCardSignViewController>();
    signature->paramesDic = std::move(*params);
    signature->awaitsIssuerAnswer = card.awaitsIssuerAnswer();
    from.push(std::move(signature));
    return true;
}

void answerChipCard(bool isApproved) {
    ShareOrvek::attach().exec(sdk::MSG_TYPE_IC_ISSUER_DATA,
                              isApproved ? R"({"bank_data":"00"})" : R"({"bank_data":"01"})");
}

void answerLibraryCard(bool isICC, bool isApproved) {
    if (isICC) return answerChipCard(isApproved);
    ShareOrvek::attach().exec(sdk::MSG_TYPE_IC_ISSUER_DATA);
}

void releaseLibraryCard(bool isICC) {
    // A chip is let go by a refusal, bank_data "01"; after a swipe the reader is sent a cancel
    // instead.
    if (isICC) return answerChipCard(false);
    ShareOrvek::attach().exec(sdk::MSG_TYPE_CANCEL);
}

}  // namespace vantelo
