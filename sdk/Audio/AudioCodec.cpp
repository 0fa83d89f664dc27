/*
 * Turns bytes into samples for the audio jack and samples back into bytes. The receiver measures
 * how long the level holds, reads a long run as a 0 and a pair of short ones as a 1, and gathers
 * the bits into a byte. Its state carries over between calls, so samples must come in order.
 */
#include "sdk/Audio/AudioCodec.h"

#include <bit>
#include <utility>

namespace vantelo::sdk {
namespace {

constexpr std::size_t kHalfCell = 10;
constexpr int kCellsPerByte = 11;
constexpr int kDataAndParityBits = 9;
constexpr int kThreshold = 5000;
constexpr int kMaxQuietSamples = 2;
// Not counting the sample at which the level changed.
constexpr std::uint8_t kLongestHalfCell = 11;

void encode(std::uint8_t byte, std::vector<std::int16_t>& samples) {
    const unsigned parity = std::popcount(byte) % 2, stop = 1;
    const unsigned cells = byte << 1 | parity << 9 | stop << 10;
    // Each byte can start from high: 11 changes at cell starts and an odd number of ones, parity
    // and stop included, bring the level back to high, so the next byte opens with a change.
    bool isHigh = true;
    for (int cell = 0; cell < kCellsPerByte; ++cell) {
        isHigh = !isHigh;
        samples.insert(samples.end(), kHalfCell, isHigh ? INT16_MAX : INT16_MIN);
        if (cells >> cell & 1) isHigh = !isHigh;
        samples.insert(samples.end(), kHalfCell, isHigh ? INT16_MAX : INT16_MIN);
    }
}

}  // namespace

std::vector<std::int16_t> audio_codec_pack_wave(ByteView bytes) {
    std::vector<std::int16_t> samples;
    for (const std::uint8_t byte : bytes) encode(byte, samples);
    return samples;
}

std::optional<std::uint8_t> AudioCodec::audio_codec_handle_wave(std::int16_t sample) {
    if (std::abs(sample) <= kThreshold) {
        // One or two quiet samples do not break a run; a third ends the signal.
        if (++quietSamples_ > kMaxQuietSamples) {
            quietSamples_ = runLength_ = 0;
            level_ = Level::Idle;
            hasFirstHalf_ = false;
        }
        return std::nullopt;
    }
    quietSamples_ = 0;
    const Level before = std::exchange(level_, sample < 0 ? Level::Low : Level::High);
    if (before == level_ || before == Level::Idle) {
        ++runLength_;
        return std::nullopt;
    }
    const auto bit = bitOfRun(std::exchange(runLength_, 0));
    return bit ? assemble(*bit) : std::nullopt;
}

// A 1 is told by its first half.
std::optional<bool> AudioCodec::bitOfRun(std::uint8_t length) {
    // A 0 holds for 20 samples and counts 19, or 20 from idle; half a 1 holds for 10 and counts 9
    // or 10.
    if (length > kLongestHalfCell) return false;
    hasFirstHalf_ = !hasFirstHalf_;
    return hasFirstHalf_ ? std::optional(true) : std::nullopt;
}

std::optional<std::uint8_t> AudioCodec::assemble(bool bit) {
    if (!position_) {
        if (!bit) position_ = bits_ = 0;
        return std::nullopt;
    }
    bits_ |= bit << *position_;
    if (++*position_ < kDataAndParityBits) return std::nullopt;
    // The cast below drops the parity at bit 8. The stop bit, a 1, is then passed over in the wait
    // for a start bit.
    position_.reset();
    return static_cast<std::uint8_t>(bits_);
}

}  // namespace vantelo::sdk
