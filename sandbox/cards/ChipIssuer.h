#pragma once

#include "sandbox/cards/Card.h"
#include "sandbox/cards/ChipProfile.h"

namespace vantelo::sandbox {

// The bank behind a chip: it certifies the chip's keys and answers its online requests.
class ChipIssuer {
public:
    explicit ChipIssuer(Card card) : card_(std::move(card)) {}

    // The certificates, remainders, exponents and signature that the profile's authentication needs (EMV Book 2).
    Tags certify(const ChipProfile& profile, ByteView staticData) const;

    // Whether 9F26 is the chip's cryptogram over the other data.
    bool verifies(const Tags& request) const;
    // The objects 8A and 91.
    Bytes answer(const Tags& request, std::string_view responseCode) const;
    // Template 71 or 72. Each command is CLA, INS, P1, P2 and data, and gets its length and MAC here.
    Bytes script(const Tags& request, std::uint8_t tag, ByteView identifier, const std::vector<Bytes>& commands) const;

    // The chip computes these two as well. The first is ARPC method 1 (EMV Book 2, 8.2.1), and the response code.
    Bytes authenticationData(ByteView arqc, ByteView responseCode) const;
    Bytes scriptMac(ByteView commandWithoutMac, ByteView atc, ByteView arqc) const;

    static constexpr std::size_t kMacBytes = 4;

private:
    Card card_;
};

}  // namespace vantelo::sandbox
