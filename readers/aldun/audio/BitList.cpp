#include "readers/aldun/audio/BitList.h"

#include <algorithm>
#include <utility>

#include "readers/aldun/protocol/Frames.h"

namespace vantelo::aldun {
namespace {

constexpr int kSamplesPerBit = 8;
// Longer runs belong to a one, shorter ones to a zero.
constexpr int kAmbiguousRun = 3;

int bitsIn(int samples) {
    return (samples + kSamplesPerBit / 2) / kSamplesPerBit;
}

}  // namespace

BitList::BitList() {
    bits_.reserve(kMostBits);
    bytes_.reserve(kMostBytes);
}

void BitList::add(bool bit, int count) {
    if (count > 0) bits_.resize(std::min(bits_.size() + count, kMostBits), bit);
}

ByteView BitList::takeBytes(int mostOnes) {
    bytes_.clear();
    int ones = 0;
    std::size_t at = 0;
    const auto next = [&] {
        const int bit = bits_[at++];
        ones = bit ? ones + 1 : 0;
        return bit;
    };
    while (at < bits_.size()) {
        const bool followsPreamble = ones > mostOnes;
        if (next()) continue;
        if (followsPreamble) bytes_.clear();
        if (at + 8 > bits_.size() || bytes_.size() == kMostBytes) break;
        std::uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) byte |= next() << bit;
        bytes_.push_back(byte);
        if (at < bits_.size()) next();
    }
    bits_.clear();
    return bytes_;
}

std::optional<ByteView> findReply(ByteView bytes) {
    for (auto mark = std::ranges::find(bytes, kReplyMark); mark != bytes.end();
         mark = std::find(mark + 1, bytes.end(), kReplyMark))
        if (const std::optional<ByteView> reply = leadingReply({mark, bytes.end()})) return reply;
    return std::nullopt;
}

void RunClassifier::begin(int firstTwoRuns) {
    oneSamples_ = firstTwoRuns;
    zeroSamples_ = 0;
}

void RunClassifier::classify(int previous, int run, int next) {
    if (run < kAmbiguousRun) {
        if (previous > kAmbiguousRun) emitOnes();
        zeroSamples_ += run;
    } else if (run > kAmbiguousRun) {
        if (previous < kAmbiguousRun) emitZeros();
        oneSamples_ += run;
    } else if (const bool followsZero = previous < kAmbiguousRun; followsZero == (next < kAmbiguousRun)) {
        (followsZero ? zeroSamples_ : oneSamples_) += run;
    } else if (followsZero) {
        // At an edge the run is split: one sample for the zero and two for the one.
        zeroSamples_ += 1;
        emitZeros();
        oneSamples_ = 2;
    } else {
        oneSamples_ += 2;
        emitOnes();
        zeroSamples_ = 1;
    }
}

void RunClassifier::finish(int previous, int moreSamples) {
    const bool isOne = previous >= kAmbiguousRun;
    bits.add(isOne, bitsIn(std::exchange(isOne ? oneSamples_ : zeroSamples_, 0) + moreSamples));
}

void RunClassifier::emitOnes() {
    bits.add(true, bitsIn(std::exchange(oneSamples_, 0)));
}

void RunClassifier::emitZeros() {
    bits.add(false, bitsIn(std::exchange(zeroSamples_, 0)));
}

}  // namespace vantelo::aldun
