#pragma once

#include <variant>

#include "platform/core/Bytes.h"
#include "platform/core/Clock.h"
#include "platform/devices/AudioJack.h"

// The reader's end of the ZEZOV audio link, at 44100 samples a second.
namespace vantelo::sandbox {

struct ZezovVoice {
    static constexpr int kNewFirmwareRate = 7350;
    static constexpr int kOldFirmwareRate = 4000;
    static constexpr int kSwiperRate = 2000;

    int bitRate = kNewFirmwareRate;
    // Negative for the opposite polarity.
    int amplitude = 12000;
    // 0.02 is a clock that runs 2% fast.
    double clockError = 0;

    // Manchester code: sixteen 00, 01, the frame, 00, then the silence that ends an answer.
    std::vector<Sample> modulate(ByteView frame) const;
};

// The bytes between the start marker and the trailing 00, unchecked.
struct HostFrame {
    Bytes bytes;
    // As measured on the preamble, so only near the nominal rate.
    double bitRate = 0;
};

struct HostTone {
    double frequency = 0;
    Duration length{};
};

// Finds frames and tones in the phone's sound by the distances between its zero crossings. Both of the phone's line
// codes read alike that way, at any rate: two short distances repeat the last bit, a long one inverts it.
class ZezovDemodulator {
public:
    using Heard = std::variant<HostFrame, HostTone>;

    // What ended within these samples.
    std::vector<Heard> hear(std::span<const Sample> samples, int channels);

private:
    void onSample(Sample sample);
    void onDistance(int distance);
    void onDataDistance(int distance);
    void addBit(bool bit);
    void endSignal();
    double halfPeriod() const { return static_cast<double>(steadySamples_) / steadyDistances_; }

    std::vector<Heard> heard_;
    int sign_ = 0;
    int distance_ = 0;
    int zeros_ = 0;
    // The steady wave so far: a tone, or a frame's preamble.
    int steadyDistances_ = 0;
    int steadySamples_ = 0;
    bool isInFrame_ = false;
    bool isMidBit_ = false;
    bool lastBit_ = true;
    int bitCount_ = 0;
    std::uint8_t byte_ = 0;
    Bytes bytes_;
};

}  // namespace vantelo::sandbox
