#include "platform/core/Random.h"
#include "readers/aldun/audio/VocRecorder.h"
#include "sandbox/readers/aldun/AldunAudioReader.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo::aldun {
namespace {

using sandbox::AldunAudioReader;

// A long reply and the silence behind it, in the recorder's blocks. A chain that loses the frame scores nothing.
template <class Chain>
double timesRealTime(const AldunAudioReader::Modem& modem) {
    const std::size_t block = modem.reply.sampleRate / 5 + 1;
    auto sound = AldunAudioReader::modulate(AldunAudioReader::replyFrame(0x02A0, 0, Random::bytes(300)), modem.reply);
    sound.resize((sound.size() / block + 2) * block);

    Chain chain;
    bool decodesAll = true;
    const double seconds = bench::cpuSeconds([&] {
        int frames = 0;
        for (std::size_t at = 0; at < sound.size(); at += block)
            frames += chain.decode(std::span(sound).subspan(at, block)).has_value();
        decodesAll = decodesAll && frames == 1;
    });
    return decodesAll ? sound.size() / seconds / modem.reply.sampleRate : 0;
}

const bool kZeroCross = bench::atLeast("Aldun zero-crossing demodulator, times real time", 100,
                                       [] { return timesRealTime<ZeroCrossDemod>(AldunAudioReader::kPlain1000); });
const bool kDelayMultiply = bench::atLeast("Aldun delay-multiply demodulator, times real time", 100, [] {
    return timesRealTime<DelayMultiplyDemod>(AldunAudioReader::kSigned1200);
});
const bool kF2F4k = bench::atLeast("Aldun 4000 bit/s demodulator, times real time", 100,
                                   [] { return timesRealTime<F2F4kDemod>(AldunAudioReader::kFast4000); });

}  // namespace
}  // namespace vantelo::aldun
