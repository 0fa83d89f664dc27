#pragma once

#include "platform/core/Bytes.h"
#include "platform/devices/AudioJack.h"

namespace vantelo::aldun {

// One way of sending a command as sound.
struct FskProfile {
    int sampleRate;
    int bitRate;
    int toneOfOne;
    int toneOfZero;
    bool isSquare;
    double twoPi;
    double firstCarry;
    int leadInSamples;
    int preamblePairs;  // Of a 0 and a 1, before the ones.
    int preambleOnes;
    bool pads;
    bool hasMac;
    std::size_t longestCommand;
};

extern const FskProfile Fsk1000, Fsk1200, F2F4k;

// Turns commands into samples. The tone's phase runs on from bit to bit and from frame to frame.
class FskEncoder {
public:
    explicit FskEncoder(const FskProfile& profile);

    bool fits(ByteView command) const { return command.size() <= profile_.longestCommand; }
    // The command must fit.
    Bytes frame(ByteView command) const;
    // Valid until the next call; empty for a command that does not fit.
    std::span<const Sample> encode(ByteView command);

private:
    void addBit(bool bit);
    void addOnes(int count);

    const FskProfile& profile_;
    double phase_ = 0;
    // The part of a sample that the last bit has left over.
    double carry_;
    std::vector<Sample> samples_;
};

}  // namespace vantelo::aldun
