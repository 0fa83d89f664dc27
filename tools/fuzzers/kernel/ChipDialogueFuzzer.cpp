#include "platform/core/ByteReader.h"
#include "platform/core/Random.h"
#include "tests/sdk/BusinessLib/Pboc/KernelRig.h"
#include "tools/fuzzers/Fuzzer.h"

// A payment in which one answer is the fuzzer's. The first byte chooses the card, the second the answer: one of the
// card's, the issuer's, or the signed record's data, which the issuer then certifies. The rest stands in its place.
namespace vantelo::fuzz {
namespace {

using namespace businesslib::pboc;

constexpr int kCards = 8;
constexpr std::uint8_t kIssuerAnswer = 0xFF, kSignedData = 0xFE;

KernelRig& freshRig(std::uint8_t card, const sandbox::Tags& data = {}) {
    static auto* rig = new KernelRig;
    sandbox::ChipProfile profile = KernelRig::testProfile(KernelRig::Authentication(card % 4));
    profile.hasDirectory = profile.usesTemplates = profile.hasPinKey = card % kCards >= 4;
    profile.caKeyLength = 112, profile.issuerKeyLength = 96, profile.iccKeyLength = 64;
    profile.data = data;
    profile.data.insert({{0x8E, "00000000 00000000 4400 4100 4203"_hex}, {0x9F14, {2}}, {0x9F23, {4}}});
    Random::seed(1);
    rig->restart();
    rig->insert(profile);
    kernel().askForPin = [](std::uint8_t triesLeft) {
        return PinEntry{PinKey::Enter, triesLeft > 2 ? "1234" : "123456"};
    };
    return *rig;
}

// The issuer's answer needs the cryptogram and the counter, so a dialogue that claims success must have both.
void pay(KernelRig& rig, std::optional<ByteView> issuerData = {}) {
    const Status status = rig.authorise();
    if (status != kOk && status != kDialogueFailed) std::abort();
    if (status != kOk || KernelRig::pinStep().result != kOk) return;
    const Bytes proper = rig.issuer.answer(rig.request, "00");
    KernelRig::hostAnswer(issuerData.value_or(proper));
    pboc_trade(TradeKind::Records, tradestep::kReadRecord);
}

}  // namespace

std::vector<Bytes> seeds() {
    std::vector<Bytes> inputs;
    for (std::uint8_t card = 0; card < kCards; ++card) {
        KernelRig& rig = freshRig(card);
        rig.chip->tamper = [&](ByteView, Bytes& response) {
            inputs.push_back(concat(card, rig.chip->commands.size(), response));
        };
        pay(rig);
        const auto script = [&](std::uint8_t tag) {
            return rig.issuer.script(rig.request, tag, Bytes(4), {"84240000"_hex});
        };
        inputs.push_back(concat(card, kIssuerAnswer, rig.issuer.answer(rig.request, "00"), script(0x71), script(0x72)));
        inputs.push_back(concat(card, kSignedData, "8C05 9F3704 9814 9702 5A0C 9F4903 9F3704 9F7406 454343303031"_hex));
    }
    return inputs;
}

void run(ByteView input) {
    ByteReader in(input);
    const std::uint8_t card = in.u8(), place = in.u8();
    const ByteView rest = in.rest();
    KernelRig& rig =
        freshRig(card, place == kSignedData ? sandbox::parseTags(rest).value_or(sandbox::Tags()) : sandbox::Tags());
    rig.chip->tamper = [&](ByteView, Bytes& response) {
        if (rig.chip->commands.size() == place) response = toBytes(rest);
    };
    pay(rig, place == kIssuerAnswer ? std::optional(rest) : std::nullopt);
    pboc_trade(TradeKind::ElementQuery, concat(Bytes(2), rest));
}

}  // namespace vantelo::fuzz
