#pragma once

#include "sandbox/cards/ChipCard.h"
#include "sdk/BusinessLib/Pboc/Kernel.h"
#include "sdk/BusinessLib/Pboc/Trade.h"

namespace vantelo::businesslib::pboc {

// The kernel with a simulated chip in place of the reader, for tests, fuzzing and benchmarks. Besides the domestic
// application it knows a test application of another payment system, whose cards it authenticates offline.
class KernelRig {
public:
    using Authentication = sandbox::ChipProfile::Authentication;

    static inline const Bytes kTestRid = "F0 00 00 00 01"_hex;
    static inline const Bytes kTestAid = concat(kTestRid, "10 10"_hex);

    KernelRig();

    // The kernel as after its start, with the test application.
    void restart();
    static sandbox::ChipProfile testProfile(Authentication authentication);
    static void trustCaOf(const sandbox::ChipProfile& profile);
    // Also trusts the profile's CA.
    sandbox::ChipCard& insert(const sandbox::ChipProfile& profile = {});

    // The steps of a payment on 15 June 2026. The first keeps the objects of its answer as the request.
    Status authorise(std::uint64_t fen = 1250);
    static TradeReply pinStep();
    static TradeReply hostAnswer(ByteView issuerData);
    // The first two steps, then the issuer's proper answer with that code and the scripts that it makes.
    TradeReply pay(std::string_view responseCode = "00", const std::function<Bytes()>& scripts = {});

    // The commands with that instruction byte which the chip has had.
    std::vector<Bytes> sent(std::uint8_t instruction) const;
    // Changes the chip's responses, status word included, to one instruction.
    void tamper(std::uint8_t instruction, std::function<void(Bytes& response)> change);
    void answer(std::uint8_t instruction, const Bytes& response);
    // An element of the terminal or the card, in hexadecimal.
    static std::string element(Tag tag);

    const sandbox::Card card = sandbox::cards::debitChip;
    const sandbox::ChipIssuer issuer{card};
    std::optional<sandbox::ChipCard> chip;
    sandbox::Tags request;
};

inline constexpr std::uint8_t kSelect = 0xA4, kReadRecord = 0xB2, kGpo = 0xA8, kGetData = 0xCA, kVerify = 0x20,
                              kInternalAuthenticate = 0x88, kGenerateAc = 0xAE, kExternalAuthenticate = 0x82;

// The objects of an answer, behind its first byte.
sandbox::Tags objectsOf(const TradeReply& reply);

}  // namespace vantelo::businesslib::pboc
