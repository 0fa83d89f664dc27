#include "readers/zezov-transport/modem/AE1_DecoderController.h"
#include "sandbox/readers/zezov/ZezovModem.h"
#include "tools/fuzzers/Fuzzer.h"

// The decoder: the first byte chooses rate and end rule, and the rest follows a preamble, both as the bytes of an
// answer and as a wave with one half cycle for each byte.
namespace vantelo::fuzz {

std::vector<Bytes> seeds() {
    return {"00 00 00 0002 AABB 00"_hex, "04 20 05 00 0102030405 06"_hex, "03 55 00 FF 01"_hex,
            "02 F1 03 63 66 33"_hex};
}

void run(ByteView input) {
    if (input.empty()) return;
    constexpr int kRates[] = {7350, 4000, 2000};
    const sandbox::ZezovVoice voice{.bitRate = kRates[input[0] % 3]};
    zezov::AE1_DecoderController decoder;
    decoder.SetDataRate(voice.bitRate);
    decoder.setDecodeMethod(input[0] & 1 ? zezov::EndDetect::ByLength : zezov::EndDetect::BySilence);
    decoder.setBatchMode(input[0] >> 6);
    std::vector<Sample> sound = voice.modulate(input.subspan(1));
    decoder.decodeSignal(sound);

    sound.resize(17 * 8 * 44100 / voice.bitRate);
    int sign = 1;
    for (const std::uint8_t byte : input) sound.insert(sound.end(), byte % 32, (sign = -sign) * (byte / 32 + 1) * 4095);
    decoder.decodeSignal(sound);
    decoder.getSignalResult();
}

}  // namespace vantelo::fuzz
