#include "readers/aldun/audio/FskEncoder.h"

#include <cmath>

#include "platform/core/Configuration.h"
#include "readers/aldun/protocol/Frames.h"

namespace vantelo::aldun {
namespace {

const auto kAudioFrameKey = hexSetting("aldun/audioFrameKey", 8);

constexpr std::size_t kMostSamples = 64000;
constexpr int kSineAmplitude = 32760;
constexpr int kSquareAmplitude = 32767;
constexpr int kClosingOnes = 3;

// Commands of these lengths get four zero bytes more, which keeps their length out of the frame's length field.
constexpr std::size_t kFirstPaddedLength = 248;
constexpr std::size_t kPadding = 4;

}  // namespace

// clang-format off
//                       rate   bit/s one   zero  square  2 pi       carry lead pairs ones pads   MAC    longest
const FskProfile Fsk1000{16000, 1000, 1000, 2000, true,   6.2831853, 0.01, 64,  0,    100, true,  false, 385};
const FskProfile Fsk1200{16000, 1200, 1200, 2200, false,  6.28318,   0,    0,   160,  80,  true,  true,  431};
const FskProfile F2F4k  {32000, 4000, 4000, 8000, true,   6.2831853, 0.01, 64,  0,    100, false, false, 784};
// clang-format on

FskEncoder::FskEncoder(const FskProfile& profile) : profile_(profile), carry_(profile.firstCarry) {
    samples_.reserve(kMostSamples);
}

Bytes FskEncoder::frame(ByteView command) const {
    Bytes data = toBytes(command);
    if (profile_.pads && data.size() >= kFirstPaddedLength && data.size() < kFirstPaddedLength + kPadding)
        data.resize(data.size() + kPadding);
    if (profile_.hasMac) append(data, audioFrameMac(data, kAudioFrameKey()).value());
    return commandFrame(data);
}

std::span<const Sample> FskEncoder::encode(ByteView command) {
    if (!fits(command)) return {};
    samples_.assign(profile_.leadInSamples, 0);
    for (int bit = 0; bit < 2 * profile_.preamblePairs; ++bit) addBit(bit % 2);
    addOnes(profile_.preambleOnes);
    for (const std::uint8_t byte : frame(command)) {
        addBit(false);
        for (int bit = 0; bit < 8; ++bit) addBit(byte >> bit & 1);
        addBit(true);
    }
    addOnes(kClosingOnes);
    return samples_;
}

void FskEncoder::addOnes(int count) {
    while (count-- > 0) addBit(true);
}

// A bit's edges may fall between samples, so the first and the last step of its phase are partial.
void FskEncoder::addBit(bool bit) {
    const double step = profile_.twoPi * (bit ? profile_.toneOfOne : profile_.toneOfZero) / profile_.sampleRate;
    const double length = carry_ + static_cast<double>(profile_.sampleRate) / profile_.bitRate;
    const int count = length;
    for (int i = 0; i < count; ++i) {
        phase_ += i == 0 ? step * (1 - carry_) : step;
        const Sample sine = std::sin(phase_) * kSineAmplitude;
        samples_.push_back(!profile_.isSquare ? sine : sine > 0 ? kSquareAmplitude : -kSquareAmplitude);
    }
    carry_ = length - count;
    phase_ += step * carry_;
}

}  // namespace vantelo::aldun
