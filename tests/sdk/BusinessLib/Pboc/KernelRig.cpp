#include "tests/sdk/BusinessLib/Pboc/KernelRig.h"

#include "platform/core/Random.h"
#include "platform/core/UserSettings.h"
#include "sandbox/readers/library/LibraryReader.h"
#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/Pboc/RecordFile.h"
#include "sdk/BusinessLib/ProcessState.h"
#include "sdk/BusinessLib/ReaderFrame.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kApduOffset = 9, kTrailerBytes = 3;

}  // namespace

KernelRig::KernelRig() {
    // The lower layer keeps its state for the process; each case starts with it as a new process has it.
    resetProcessState();
    host().log = [](std::string_view) {};
    // Two bytes are drawn only for the random selection, which these never bring about.
    host().randomBytes = [](std::size_t count) { return count == 2 ? bigEndian(98, 2) : Random::bytes(count).value(); };
    host().dataDirectory = privateDataDirectory().toStdString();
    host().kernelPin = "907315";
    host().exchangeWithReader = [this](ByteView frame) {
        const Bytes response = chip->respond(frame.first(frame.size() - kTrailerBytes).subspan(kApduOffset));
        return sandbox::LibraryLink::replyFrame(sandbox::LibraryReader::kApdu, kReaderOk, response);
    };
    restart();
}

void KernelRig::restart() {
    pboc_init();
    file_init();
    const Bytes partialMatchAndVersion = "00 0020"_hex, actionCodes(15), floorLimit = bigEndian(100'000, 4);
    const Bytes noRandomSelection(6), noDdol(129), onlinePin = "01"_hex;
    pboc_aid_set(TableOperation::Add, kTestAid,
                 concat(resized(kTestAid, 16), partialMatchAndVersion, actionCodes, floorLimit, noRandomSelection,
                        noDdol, onlinePin));
}

sandbox::ChipProfile KernelRig::testProfile(Authentication authentication) {
    return {.applications = {{kTestAid}}, .authentication = authentication};
}

void KernelRig::trustCaOf(const sandbox::ChipProfile& profile) {
    const sandbox::RsaKey& key = profile.caKey();
    const Bytes name = concat(kTestRid, sandbox::ChipProfile::kCaKeyIndex);
    pboc_capk_set(TableOperation::Clear, {});
    pboc_capk_set(
        TableOperation::Add, name,
        concat(name, Bytes(2), key.modulus.size(), resized(key.modulus, 248), key.exponent.size(), key.exponent));
}

sandbox::ChipCard& KernelRig::insert(const sandbox::ChipProfile& profile) {
    if (profile.authentication != Authentication::None) trustCaOf(profile);
    return chip.emplace(card, profile);
}

Status KernelRig::authorise(std::uint64_t fen) {
    const TradeReply reply =
        pboc_trade(TradeKind::Payment, concat(tradestep::kAuthorise, packedDecimal(fen, 6), "260615 100000"_hex));
    request = objectsOf(reply);
    return reply.result;
}

TradeReply KernelRig::pinStep() {
    return pboc_trade(TradeKind::Payment, concat(tradestep::kPinAndTrack, asBytes("ORDER-0000000000-001")));
}

TradeReply KernelRig::hostAnswer(ByteView issuerData) {
    return pboc_trade(TradeKind::Payment, concat(tradestep::kHostAnswer, 0x00, issuerData));
}

TradeReply KernelRig::pay(std::string_view responseCode, const std::function<Bytes()>& scripts) {
    if (const Status status = authorise()) return {status};
    if (const TradeReply reply = pinStep(); reply.result != kOk) return reply;
    return hostAnswer(concat(issuer.answer(request, responseCode), scripts ? scripts() : Bytes()));
}

std::vector<Bytes> KernelRig::sent(std::uint8_t instruction) const {
    std::vector<Bytes> commands = chip->commands;
    std::erase_if(commands, [=](const Bytes& command) { return command[1] != instruction; });
    return commands;
}

void KernelRig::tamper(std::uint8_t instruction, std::function<void(Bytes&)> change) {
    chip->tamper = [=](ByteView command, Bytes& response) {
        if (command[1] == instruction) change(response);
    };
}

void KernelRig::answer(std::uint8_t instruction, const Bytes& response) {
    tamper(instruction, [=](Bytes& own) { own = response; });
}

std::string KernelRig::element(Tag tag) {
    return toHex(kernel().find(tag)->value());
}

sandbox::Tags objectsOf(const TradeReply& reply) {
    return reply.answer.empty() ? sandbox::Tags() : sandbox::parseTags(ByteView(reply.answer).subspan(1)).value();
}

}  // namespace vantelo::businesslib::pboc
