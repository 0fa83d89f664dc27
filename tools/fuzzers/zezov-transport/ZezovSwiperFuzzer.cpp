/*
 * Starts a command on the shared swiper core, hands one built frame to the audio controller and
 * stops the command, four times for each input. The core and the bench live on from input to
 * input, so the settings are written afresh and each frame gets its own start and stop. Inputs
 * shorter than two bytes do nothing beyond setting up the bench.
 */
#include "platform/devices/Devices.h"
#include "readers/zezov-legacy/swiper/ZAdirudController.h"
#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "sandbox/readers/zezov/ZezovFrames.h"
#include "sandbox/readers/zezov/ZezovSwiper.h"
#include "tools/fuzzers/Fuzzer.h"

// The swiper core's replies: the first byte chooses the command in flight and the client variant, the second is the
// reply's id, and the rest is its data, in each of the shapes that a frame can have.
namespace vantelo::fuzz {
namespace {

using sandbox::withZezovCrc8;

struct Bench : zezov::ZAdirudControllerDelegate {
    Bench() {
        devices().audioJack = &jack;
        reader.setPresent(true);
        zezov::ZAdirudController::sharedController().setDelegate(this);
    }

    // The jack stands before the reader, which is constructed with a reference to it.
    sandbox::SandboxAudioJack jack;
    sandbox::ZezovSwiper reader{jack};
};

}  // namespace

std::vector<Bytes> seeds() {
    std::vector<Bytes> inputs = {"01 99 F0 01 AB 0102030405060708 00 01 CD 06"_hex,
                                 "00 02 06 82 0100 AA 07 81 01 BB"_hex,
                                 "00 1A 80 02 ABCD"_hex,
                                 "01 98 0D"_hex,
                                 "02 21 9000"_hex,
                                 "00 F1 01 00"_hex};
    // The sizes are those of whole frames: for 0x46 the seed carries 181 data bytes, which the id
    // and the CRC bring to 183.
    for (const auto& [id, size] : {std::pair(0x46, 183), {0x47, 169}, {0x51, 112}, {0x61, 146}, {0x00, 10}})
        inputs.push_back(concat(0x00, id, Bytes(size - 2, 0x13)));
    return inputs;
}

void run(ByteView input) {
    [[maybe_unused]] static auto* bench = new Bench;
    if (input.size() < 2) return;
    auto& core = zezov::ZAdirudController::sharedController();
    const std::uint8_t choice = input[0], id = input[1];
    const ByteView data = input.subspan(2);
    // Bits 0 and 1 choose the command, bits 2 and 3 the variants: 6 gives the APDU batch with
    // variant 2.
    core.setSettings({.isClientVariant2 = (choice & 4) != 0, .isClientVariant3 = (choice & 8) != 0});
    for (const Bytes& frame :
         {concat(id, data), concat(id, data.size(), data), concat(id, 0xFF, data.size(), data),
          concat("22 FF"_hex, bigEndian(data.size() + 3, 2), 0x00, id, sandbox::withZezovCheckByte(data))}) {
        if (choice % 4 == 0) core.startZAdirudWithPinEntry();
        if (choice % 4 == 1) core.startPINEntry();
        if (choice % 4 == 2) core.batchExchangeAPDU({{1, {"", "", "00"}}, {2, {"", "", "00"}}});
        if (choice % 4 == 3) core.startZAdirud();
        zezov::GA_GenericAudioController::sharedController().validateSignalResult(withZezovCrc8(frame));
        core.stopZAdirud();
    }
    runFor(1ms);
}

}  // namespace vantelo::fuzz
