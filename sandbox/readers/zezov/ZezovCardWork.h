#pragma once

#include "sandbox/cards/Card.h"

// What ZEZOV readers of either firmware do with a card and their keys.
namespace vantelo::sandbox {

// What the phone has said in a chip dialogue.
struct ZezovTransaction {
    std::optional<QDateTime> time;
    std::optional<std::int64_t> amountFen;
    int currency = 0;
    // Tag 9C.
    int type = 0;
    std::optional<int> application;
    // Empty when it was bypassed.
    std::optional<std::string> pin;
    bool isIdentified = false;
    bool isConfirmed = false;
    // The issuer's answer, tag 8A.
    std::optional<std::string> responseCode;
};

// From yyMMddHHmmss, as text or as six binary bytes.
QDateTime zezovTime(const QString& digits);
QDateTime zezovTime(ByteView pairs);
// The phone sends one digit to a byte.
std::string zezovPin(ByteView digits);

// The card's number leaves the reader only masked, in tag C4.
Bytes zezovCardData(const Card& card);
// The authorisation request, in template 70.
Bytes zezovOnlineData(const Card& card, const ZezovTransaction& transaction, ByteView ksn);

Bytes zezovAnswerToReset();
// The little of ISO 7816-4 that the card knows: SELECT, READ RECORD and GET CHALLENGE.
Bytes zezovCardResponse(const Card& card, ByteView apdu);

// What a reader enciphers PIN blocks, data and session keys under.
Bytes zezovWorkingKey();
// ISO 9564-1 format 0.
Bytes zezovPinBlock(const std::string& pin, const std::string& pan);

}  // namespace vantelo::sandbox
