/*
 * Holds the ZEZOV sound modem to a limit of instructions for a second of sound, in both
 * directions. generating() has the generator build and play out a random frame, and decoding()
 * feeds a frame modulated by the sandbox to two decoders. Frames, buffers and decoders are made
 * before the counting starts.
 */
#include <limits>

#include "platform/core/Random.h"
#include "readers/zezov-transport/modem/AE1_CommandGenerator.h"
#include "readers/zezov-transport/modem/AE1_DecoderController.h"
#include "sandbox/readers/zezov/ZezovModem.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo::zezov {
namespace {

// 200 times real time.
constexpr double kPerSecondOfSound = bench::millionInstructionsIn(1000.0 / 200);
constexpr std::size_t kFrameSize = 261;

// Building a wave and rendering it.
double generating(double frequency) {
    const Bytes frame = Random::bytes(kFrameSize).value();
    AE1_CommandGenerator generator;
    generator.audioCallbackCode = 3;
    generator.cmdOutputFrequency = frequency;
    std::vector<Sample> cycle(2 * 1024);
    // The count is divided by the time the frame's bits take: 8 * 261 = 2,088 bits last 0.19 s at
    // 11025 bit/s and 0.70 s at 3000.
    return bench::instructions([&] {
               generator.GenerateTone_Command(frame, AE1_CommandGenerator::wavLength(frame.size(), frequency));
               while (generator.isPlaying()) generator.playerCallbackHandler(cycle);
           }) /
           1e6 / (8 * kFrameSize / frequency);
}

// Both decoders on an answer without a pause, as the cores run them.
double decoding(int rate) {
    const Bytes frame = Random::bytes(kFrameSize).value();
    const std::vector<Sample> sound = sandbox::ZezovVoice{.bitRate = rate}.modulate(frame);
    std::array<AE1_DecoderController, 2> decoders;
    decoders[0].SetDataRate(7350);
    decoders[1].SetDataRate(4000);
    bool isDecoded = false;
    const double instructions = bench::instructions([&] {
        // No stop at the first success: the cost is that of both decoders, though one of them
        // reading the frame is enough.
        for (AE1_DecoderController& decoder : decoders) {
            decoder.setDecodeMethod(EndDetect::BySilence);
            decoder.decodeSignal(sound);
            isDecoded |= decoder.getSignalResult() == frame;
        }
    });
    // Sound that neither decoder turns back into the very frame costs infinity, which is over any
    // limit, so a decoder can't pass by giving up early. At 44,100 samples a second, 88,200
    // samples count as 2 s.
    return isDecoded ? instructions / 1e6 / (sound.size() / 44100.0) : std::numeric_limits<double>::infinity();
}

const bool kFigures[] = {
    bench::atMost(
        "ZEZOV generating at 11025 bit/s, M instructions a second of sound", kPerSecondOfSound,
        [] { return generating(11025); }, bench::Meter::Callgrind),
    bench::atMost(
        "ZEZOV generating at 3000 bit/s, M instructions a second of sound", kPerSecondOfSound,
        [] { return generating(3000); }, bench::Meter::Callgrind),
    bench::atMost(
        "ZEZOV decoding at 7350 bit/s, M instructions a second of sound", kPerSecondOfSound,
        [] { return decoding(7350); }, bench::Meter::Callgrind),
    bench::atMost(
        "ZEZOV decoding at 4000 bit/s, M instructions a second of sound", kPerSecondOfSound,
        [] { return decoding(4000); }, bench::Meter::Callgrind),
};

}  // namespace
}  // namespace vantelo::zezov
