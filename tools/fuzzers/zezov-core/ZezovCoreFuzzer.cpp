#include "platform/core/ByteReader.h"
#include "platform/devices/Devices.h"
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov/DezErezoController.h"
#include "readers/zezov/EmvDeviceController.h"
#include "sandbox/readers/zezov/ZezovReader.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"
#include "tools/fuzzers/Fuzzer.h"

// Feeds the integrated core a reader's frames while one of its commands is under way. The input is the choice of
// command, then records of a channel header, a block byte, a length and a payload. Every CRC is made to fit.
namespace vantelo::fuzz {
namespace {

using namespace zezov;

// In a record's header: the payload is an id, a status and TLV data, still to be made an API frame.
constexpr std::uint8_t kWrap = 0x20;

Bytes message(ByteView idAndStatus, ByteView tlv) {
    return concat(kWrap, 0x00, bigEndian(idAndStatus.size() + tlv.size(), 2), idAndStatus, tlv);
}

Bytes apiFrame(ByteView message) {
    ByteReader in(message);
    const ByteView head = in.take(3), data = in.rest();
    return withCrc8(concat(head, bigEndian(data.size(), 2), data));
}

void receive(std::uint8_t header, std::uint8_t blockByte, ByteView payload) {
    GA_GenericAudioController::sharedController().validateSignalResult(
        withCrc8(concat(header, blockByte, bigEndian(payload.size(), 2), payload)));
    driveUntil([] { return false; }, 150ms);
}

}  // namespace

std::vector<Bytes> seeds() {
    const Bytes swipe = sandbox::tlv(0xDF41, sandbox::zezovSwipePacket(sandbox::cards::debitStripe));
    return {
        concat(0, message("010100"_hex, {}),
               message("010200"_hex, concat("DF500102 DF510100 D10131 CD020010"_hex, swipe))),
        concat(0, message("000140"_hex, "D90241AA DF4003010100 DF31022015 D70131"_hex)),
        concat(0, message("020400"_hex, "9F02021234 5F2A020156 5F360102"_hex),
               message("020A00"_hex, "DF2703410042"_hex)),
        concat(0, message("024800"_hex, "DF3B027000"_hex), message("022600"_hex, "DF2A0114"_hex)),
        concat(0, "00 10 0003 023900  00 11 0003 0000AB  00 11 0003 0000AB  03 00 0000"_hex),
        concat(1, "00 20 0000  06 21 0000  00 21 0000  00 22 0000"_hex, message("011200"_hex, "DE0100 DF1F0100"_hex)),
        concat(2, message("023500"_hex, "DF2C029000"_hex), message("023500"_hex, {}), message("023500"_hex, {})),
        concat(3, message("500100"_hex, "D30103 DF3A010B"_hex), message("023000"_hex, "DF4604C40212FF"_hex)),
    };
}

void run(ByteView input) {
    sandbox::SandboxAudioJack jack;
    sandbox::ZezovReader reader(jack);
    DezErezoControllerDelegate screen;
    devices().audioJack = &jack;
    reader.faults.silent = true;
    reader.setPresent(true);
    auto& facade = DezErezoController::sharedController();
    facade.setDelegate(&screen);
    facade.startAudio();

    ByteReader in(input);
    const int command = in.u8() % 4;
    if (command == 0) facade.checkCard();
    if (command == 2) facade.diduzBatchExchangeApdu({{"a", {"1", "", "00"}}, {"b", {"1", "", "00"}}});
    if (command % 2 == 1) facade.encryptData(QString(128, '0'));
    if (command != 3) receive(0, 0, apiFrame("500100 D30101 DF3A0128"_hex));

    for (int frames = 0; frames < 32 && !in.atEnd(); ++frames) {
        const std::uint8_t header = in.u8(), blockByte = in.u8();
        const ByteView payload = in.take(in.u16());
        receive(header & ~kWrap, blockByte, header & kWrap ? apiFrame(payload) : toBytes(payload));
    }
    EmvDeviceController::sharedController().releaseAudioResource();
}

}  // namespace vantelo::fuzz
