/*
 * Drives the shared legacy controller with one input, using a simulated reader on a simulated
 * audio jack. The whole input first goes through the Format61 functions as hex text; then its
 * first byte picks a command, and the rest becomes frames handed straight to the shared audio
 * controller. After the command and after each frame the loop turns for a while, so that what they
 * set off can run. Results are not checked.
 */
#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"
#include "platform/devices/Devices.h"
#include "readers/zezov-legacy/DezErezo0Controller.h"
#include "readers/zezov-legacy/Format61.h"
#include "sandbox/readers/zezov/ZezovLegacyReader.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"
#include "tools/fuzzers/Fuzzer.h"

// Feeds the legacy core a reader's messages while one of its commands is under way. The input is the choice of
// command, then records of an id, a length and the data. Every CRC is made to fit.
namespace vantelo::fuzz {
namespace {

using namespace zezov;
using sandbox::withZezovCheckByte;

struct Sink : DezErezo0ControllerDelegate {
    void raise(Wrapper) override {}
};

// Builds a record as run reads it back: message(0x07, "0201"_hex) gives 07 02 02 01. The length is
// read as one byte, so data must not exceed 255 bytes.
Bytes message(std::uint8_t id, ByteView data = {}) {
    return concat(id, data.size(), data);
}

// The condition never holds, so the loop turns for the full 130 ms.
void pass() {
    driveUntil([] { return false; }, 130ms);
}

void receive(std::uint8_t id, ByteView data) {
    GA_GenericAudioController::sharedController().validateSignalResult(
        sandbox::ZezovCommandFrame{id, 0, toBytes(data)}.toHost());
    pass();
}

}  // namespace

std::vector<Bytes> seeds() {
    // The leading number of each seed is the command, so all four commands are covered.
    return {
        concat(0, message(0x7B, concat(4, sandbox::zezovSwipePacket(sandbox::cards::debitStripe)))),
        concat(0, message(0x09, concat("00 17 0104 0205 0803 0000 4A38 41 10"_hex, Bytes(60, 0x88), "01 20 01"_hex)),
               message(0x2B, Bytes(56, 2)), message(0x2D, "0101 C40212FF"_hex)),
        concat(1, message(0x81), message(0x05), message(0x07, "0201"_hex), message(0x07, "0202 4100"_hex),
               message(0x21, "02"_hex), message(0x11, "00 01 AB"_hex)),
        concat(1, message(0x0F, "0201 FF61 0001"_hex), message(0x0F, "0202 AB 00"_hex), message(0xF1, "87F1"_hex)),
        concat(2, message(0x43, withZezovCheckByte(concat(2, 1, Bytes(18)))), message(0x41, Bytes(18)),
               message(0x43, withZezovCheckByte("0202 00"_hex)), message(0x49, "00 01"_hex)),
        concat(3, message(0x77, withZezovCheckByte("21 02 9000 00"_hex)), message(0x3B, "0002 9000"_hex),
               message(0x79, concat(1, 1, withZezovCheckByte("0002 9000"_hex))),
               message(0x27, withZezovCheckByte(Bytes(14)))),
    };
}

void run(ByteView input) {
    legacy::validateFormat61("FF61" + hexText(input));
    legacy::decodeFID61_EMV(hexText(input));
    legacy::decodeFID61_Track(hexText(input));

    sandbox::SandboxAudioJack jack;
    sandbox::ZezovLegacyReader reader(jack);
    Sink sink;
    devices().audioJack = &jack;
    reader.faults.silent = true;
    reader.setPresent(true);
    auto& core = DezErezo0Controller::sharedController();
    core.setDelegate(&sink);
    core.startAudio();

    ByteReader in(input);
    // Any byte value picks a command: 0x0A is 10, and 10 % 4 is 2, which encrypts.
    const int command = in.u8() % 4;
    if (command == 0) core.checkCard();
    if (command == 1) core.startEmv(Global::EmvOption1);
    if (command == 2) core.encryptData(QString(496, '0'));
    if (command == 3) core.diduzBatchExchangeApdu({{"a", {"1", "", "00"}}, {"b", {"1", "", "00"}}});
    pass();
    // Sent for every command before the input's own records, so those meet a command that has had
    // this frame.
    receive(kAckCommand, "00 00"_hex);

    // Each frame costs a wait of 130 ms, so the limit of 32 keeps the waits here to about 4.2
    // seconds.
    for (int frames = 0; frames < 32 && !in.atEnd(); ++frames) {
        // Read in a statement of its own, because C++ does not fix the order in which arguments
        // are evaluated, and the id must be taken before the length.
        const std::uint8_t id = in.u8();
        receive(id, in.take(in.u8()));
    }
    core.forgetReader();
    GA_GenericAudioController::sharedController().releaseSharedController();
}

}  // namespace vantelo::fuzz
