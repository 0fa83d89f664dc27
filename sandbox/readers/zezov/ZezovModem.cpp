#include "sandbox/readers/zezov/ZezovModem.h"

#include <algorithm>
#include <cmath>

#include "sandbox/readers/zezov/ZezovFrames.h"

namespace vantelo::sandbox {
namespace {

constexpr double kSampleRate = 44100;
// 5 ms, and at the slowest rate more than the six bits after which the phone takes an answer as ended.
constexpr std::size_t kPauseSamples = 220;
// The phone's waves touch zero for single samples only.
constexpr int kSilenceSamples = 4;
constexpr int kShortestSteadyWave = 32;

}  // namespace

std::vector<Sample> ZezovVoice::modulate(ByteView frame) const {
    std::vector<int> halfBits;
    for (const std::uint8_t byte : concat(Bytes(16), 0x01, frame, 0x00)) {
        for (int bit = 7; bit >= 0; --bit) {
            const int second = byte >> bit & 1 ? 1 : -1;
            halfBits.insert(halfBits.end(), {-second, second});
        }
    }
    // A sample is the mean level over its period, as behind a sound card's input filter.
    const double step = 2 * bitRate * (1 + clockError) / kSampleRate;
    const auto level = [&](double position) {
        return position < std::ssize(halfBits) ? halfBits[static_cast<std::size_t>(position)] : 0;
    };
    std::vector<Sample> samples(static_cast<std::size_t>(std::ssize(halfBits) / step) + kPauseSamples);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double from = i * step, boundary = std::floor(from) + 1;
        const double share = std::min((boundary - from) / step, 1.0);
        samples[i] = std::lround(amplitude * (share * level(from) + (1 - share) * level(boundary)));
    }
    return samples;
}

std::vector<ZezovDemodulator::Heard> ZezovDemodulator::hear(std::span<const Sample> samples, int channels) {
    const bool isAllZero = std::ranges::count(samples, 0) == std::ssize(samples);
    if (sign_ == 0 && isAllZero) return {};
    for (std::size_t i = channels - 1; i < samples.size(); i += channels) onSample(samples[i]);
    return std::exchange(heard_, {});
}

void ZezovDemodulator::onSample(Sample sample) {
    if (sample == 0) {
        if (sign_ == 0 || ++zeros_ < kSilenceSamples) return;
        onDistance(distance_);
        endSignal();
        sign_ = distance_ = zeros_ = 0;
        return;
    }
    // A zero belongs to the half wave that it begins.
    const int sign = sample > 0 ? 1 : -1;
    if (sign != sign_ && sign_ != 0) onDistance(std::exchange(distance_, 0));
    sign_ = sign;
    distance_ += 1 + std::exchange(zeros_, 0);
}

void ZezovDemodulator::onDistance(int distance) {
    if (isInFrame_) return onDataDistance(distance);
    if (steadyDistances_ > 0 && std::abs(distance - halfPeriod()) > 1.25) {
        const bool isStartBit =
            steadyDistances_ >= kShortestSteadyWave && std::abs(distance - 2 * halfPeriod()) <= 1.25;
        if (isStartBit) {
            isInFrame_ = lastBit_ = true;
            return;
        }
        endSignal();
    }
    ++steadyDistances_;
    steadySamples_ += distance;
}

void ZezovDemodulator::onDataDistance(int distance) {
    const bool isLong = distance > 1.5 * halfPeriod();
    if (isLong && (isMidBit_ || distance > 3 * halfPeriod())) return endSignal();
    if (isLong)
        addBit(!lastBit_);
    else if (std::exchange(isMidBit_, !isMidBit_))
        addBit(lastBit_);
}

void ZezovDemodulator::addBit(bool bit) {
    lastBit_ = bit;
    byte_ = byte_ << 1 | bit;
    if (++bitCount_ % 8 != 0) return;
    // Channel frames can follow each other without a pause, so they end with the byte after their CRC.
    const bool isComplete = ZezovChannelFrame::fromHost(bytes_).has_value();
    bytes_.push_back(byte_);
    if (isComplete) endSignal();
}

void ZezovDemodulator::endSignal() {
    if (isInFrame_ && !bytes_.empty()) {
        if (bytes_.back() == 0x00) bytes_.pop_back();
        heard_.push_back(HostFrame{bytes_, kSampleRate / (2 * halfPeriod())});
    } else if (!isInFrame_ && steadyDistances_ >= kShortestSteadyWave) {
        const Duration length = Duration(1s) * steadySamples_ / static_cast<int>(kSampleRate);
        heard_.push_back(HostTone{kSampleRate / (2 * halfPeriod()), length});
    }
    bytes_.clear();
    steadyDistances_ = steadySamples_ = bitCount_ = 0;
    isInFrame_ = isMidBit_ = false;
}

}  // namespace vantelo::sandbox
