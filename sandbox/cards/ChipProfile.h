#pragma once

#include "sandbox/cards/RsaKey.h"
#include "sandbox/wire/Tlv.h"

namespace vantelo::sandbox {

struct ChipApplication {
    Bytes aid;
    std::uint8_t priority = 0;
    // It is listed, but answers SELECT with 6283.
    bool isBlocked = false;
};

// How the issuer has personalised a chip.
struct ChipProfile {
    enum class Authentication { None, Sda, Dda, Cda };

    static constexpr std::uint8_t kCaKeyIndex = 0xF1;
    static constexpr std::uint8_t kCertificateSerial[] = {0x00, 0x12, 0x34};

    // Without any, the domestic debit or credit application.
    std::vector<ChipApplication> applications;
    bool hasDirectory = true;
    // Answers in template 77 instead of 80.
    bool usesTemplates = false;
    // The protocol T=0, in which response data must be fetched: see 61xx and 6Cxx in ISO 7816-3.
    bool speaksT0 = false;

    Authentication authentication = Authentication::None;
    bool hasPinKey = false;
    // In bytes. With these, both certificates need a remainder.
    std::size_t caKeyLength = 144, issuerKeyLength = 128, iccKeyLength = 112;
    // MMYY
    Bytes issuerCertificateExpiry = "1249"_hex, iccCertificateExpiry = "1249"_hex;

    // Further data of the signed record, or other values for its usual data. An empty value leaves the object out.
    Tags data;

    const RsaKey& caKey() const { return RsaKey::named("CA", caKeyLength, 3); }
    const RsaKey& issuerKey() const { return RsaKey::named("issuer", issuerKeyLength, 65537); }
    const RsaKey& iccKey() const { return RsaKey::named("ICC", iccKeyLength, 3); }
    const RsaKey& pinKey() const { return hasPinKey ? RsaKey::named("PIN", iccKeyLength, 65537) : iccKey(); }
};

}  // namespace vantelo::sandbox
