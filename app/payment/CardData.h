#pragma once

#include "app/binding/ReaderFamily.h"
#include "app/net/TransportAF.h"
#include "app/payment/CardPayment.h"

namespace vantelo {

// What one read took from a card, in the forms that the app server expects of the reader's family.
struct CardData {
    const ReaderFamily* family = nullptr;
    bool isICC = false;
    // A library reader's package. From the others it is in clear, and masked after a ZEZOV reader's chip dialogue.
    QString cardNumber;
    QString track2 = "";
    QString track3 = "";
    QString field55 = "";
    QString field23 = "";
    QString randomkey = "";
    QString expiredDate = "";
    // A library reader's package, which may hold no PIN; for the others, what the PIN screen enciphered.
    QString pin = "";
    bool hasPin = false;

    bool isFromLibrary() const { return family->driver == ReaderFamily::Library; }
    // Such a card stays in its dialogue until it is given the issuer's answer.
    bool awaitsIssuerAnswer() const { return isFromLibrary() && isICC; }
    // The card number as it is sent; nothing when it cannot be enciphered.
    std::optional<QString> pan() const;
    // The point-of-service entry mode.
    QString psamId() const;
};

// The parameters of `DoTrans.action`, but for the signature; nothing when the card number cannot be enciphered.
std::optional<Dictionary> cardDictionary(const CardPayment& payment, const CardData& card);

}  // namespace vantelo
