#pragma once

#include "app/net/TransportAF.h"

namespace vantelo {

// A card on its way through the real-name check, and the requests that ask the app server about it.
struct CardToVerify {
    // Clear digits, except from a library reader, which hands the number out enciphered.
    QString cardNumber;
    // The kind of reader: "orvek", "zezov", "aldun", or "epos" for a number that was typed.
    QString noUsing20;
    // These two come from takeCardType().
    QString bankName;
    bool isCreditCards = false;

    bool isNumberEnciphered() const { return noUsing20 == u"orvek"; }
    // Nothing when the number cannot be enciphered, and then neither of the requests below is made.
    std::optional<QString> encipheredNumber() const;

    // For `FindCardType.action`.
    std::optional<Dictionary> cardTypeParams() const;
    void takeCardType(const RetrunVO& answer);
    // What to tell the merchant when that action refuses.
    static QString cardTypeRefusalText(const QString& msg);

    // For `AuthenticationVerify.action`. With the holder's data left empty, it asks whether the card is certified.
    std::optional<Dictionary> verificationParams() const;
};

}  // namespace vantelo
