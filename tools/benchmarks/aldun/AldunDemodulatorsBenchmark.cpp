/*
 * Counts the instructions that three demodulators spend on a second of sound, and holds them to
 * one budget. A modulated reply with a random payload is fed to a new chain block by block, and
 * the count is divided by the length of the sound. The budget is 10 ms of work a second, or 60
 * million instructions.
 */
#include <limits>

#include "platform/core/Random.h"
#include "readers/aldun/audio/VocRecorder.h"
#include "sandbox/readers/aldun/AldunAudioReader.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo::aldun {
namespace {

using sandbox::AldunAudioReader;

// A long reply and the silence behind it, in the recorder's blocks. A chain that loses the frame scores nothing.
template <class Chain>
double perSecondOfSound(const AldunAudioReader::Modem& modem) {
    const std::size_t block = modem.reply.sampleRate / 5 + 1;
    auto sound =
        AldunAudioReader::modulate(AldunAudioReader::replyFrame(0x02A0, 0, Random::bytes(300).value()), modem.reply);
    // Rounds down to whole blocks and adds two, so more than one block follows the reply: 20,000
    // samples in blocks of 8,821 become four blocks, or 35,284.
    sound.resize((sound.size() / block + 2) * block);

    Chain chain;
    bool decodesAll = true;
    const double instructions = bench::instructions([&] {
        int frames = 0;
        for (std::size_t at = 0; at < sound.size(); at += block)
            frames += chain.decode(std::span(sound).subspan(at, block)).has_value();
        decodesAll = decodesAll && frames == 1;
    });
    // Infinity is above any budget; otherwise 90 million instructions over 3 seconds of sound give
    // 30.
    return decodesAll ? instructions / 1e6 / (double(sound.size()) / modem.reply.sampleRate)
                      : std::numeric_limits<double>::infinity();
}

// 100 times real time.
constexpr double kBudget = bench::millionInstructionsIn(1000.0 / 100);

const bool kZeroCross = bench::atMost(
    "Aldun zero-crossing demodulator, M instructions a second of sound", kBudget,
    [] { return perSecondOfSound<ZeroCrossDemod>(AldunAudioReader::kPlain1000); }, bench::Meter::Callgrind);
const bool kDelayMultiply = bench::atMost(
    "Aldun delay-multiply demodulator, M instructions a second of sound", kBudget,
    [] { return perSecondOfSound<DelayMultiplyDemod>(AldunAudioReader::kSigned1200); }, bench::Meter::Callgrind);
const bool kF2F4k = bench::atMost(
    "Aldun 4000 bit/s demodulator, M instructions a second of sound", kBudget,
    [] { return perSecondOfSound<F2F4kDemod>(AldunAudioReader::kFast4000); }, bench::Meter::Callgrind);

}  // namespace
}  // namespace vantelo::aldun
