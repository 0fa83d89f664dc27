#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::aldun {

// The bits of one burst of sound, and the bytes that they spell. What exceeds its room is dropped.
class BitList {
public:
    static constexpr std::size_t kMostBits = 16000;
    static constexpr std::size_t kMostBytes = 1024;
    static constexpr int kAnyOnes = kMostBits;

    BitList();

    void add(bool bit, int count);
    std::size_t size() const { return bits_.size(); }

    // Empties the list. A byte is a start bit 0, eight bits from the lowest, and a stop bit that is not tested. More
    // than the given number of ones in a row is a preamble, and drops the bytes before it. Valid until the next call.
    ByteView takeBytes(int mostOnes = kAnyOnes);

private:
    Bytes bits_;
    Bytes bytes_;
};

// The first intact reply. A mark whose length or check fails is noise, or a reply whose length was damaged, so the
// search goes on at the next mark.
std::optional<ByteView> findReply(ByteView bytes);

// Sorts the runs between zero crossings into bits of eight samples: runs of four samples make ones, runs of two zeros.
class RunClassifier {
public:
    BitList bits;

    // The first two runs are the preamble's.
    void begin(int firstTwoRuns);
    void classify(int previous, int run, int next);
    // Emits the bits that the previous run belongs to, with some samples more.
    void finish(int previous, int moreSamples = 0);
    void emitOnes();

private:
    void emitZeros();

    int oneSamples_ = 0;
    int zeroSamples_ = 0;
};

}  // namespace vantelo::aldun
