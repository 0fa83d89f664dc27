#pragma once

#include <QDateTime>
#include <span>

#include "sandbox/wire/Tlv.h"

namespace vantelo::sandbox {

// A bank card, with all that its issuer knows of it.
struct Card {
    std::string label;
    std::string pan;
    std::string holder = "ZHANG SAN";
    std::string expiry = "4912";  // YYMM
    std::string serviceCode = "101";
    std::string pin = "123456";  // Empty for a card that is only signed for.
    std::string cvv = "737";
    std::string bankName;
    std::string bankCode;
    bool isCredit = false;
    // A debit card's balance or a credit card's limit, before the acquirer's ledger takes its charges off.
    std::int64_t balanceFen = 99'999'999;

    bool hasChip() const { return serviceCode[0] == '2' || serviceCode[0] == '6'; }
    // Without sentinels, "=" as the separator. A credit card has no track 3.
    std::string track2() const;
    std::string track3() const;
    // The first six and last four digits, the rest hidden.
    std::string maskedPan(char mask = '*') const;

    // The chip's application (84), track 2 (57), number (5A), expiry (5F24) and sequence number (5F34).
    Tags chipData() const;
    // The key that the chip shares with its issuer.
    Bytes chipKey() const;
    // What a terminal holds after the chip's first GENERATE AC: card data, terminal data and the ARQC (9F26).
    Tags authorisationRequest(std::int64_t amountFen, const QDateTime& time, std::uint16_t currency = 156) const;
    // The cryptogram over the amounts, terminal data and counter among the tags, as chip and issuer compute it.
    Bytes cryptogram(const Tags& tags) const;
};

// The numbers pass the Luhn check and belong to nobody.
namespace cards {

extern const Card debitStripe;
extern const Card debitChip;
extern const Card creditStripe;  // No PIN.
extern const Card creditChip;

std::span<const Card* const> all();
// By its whole number; null for an unknown one.
const Card* find(std::string_view pan);

}  // namespace cards
}  // namespace vantelo::sandbox
