#include "readers/aldun/audio/F2F4kDemod.h"

#include "platform/core/ByteReader.h"
#include "readers/aldun/protocol/Frames.h"

namespace vantelo::aldun {
namespace {

constexpr int kOnsetSamples = 100;
constexpr int kLongestOnsetRun = 30;
constexpr int kGap = 50;
constexpr int kLongestSilence = 60;
constexpr int kMostOnesInFrame = 19;
constexpr std::size_t kShortestFrame = 10;
constexpr std::size_t kEntryLengthSize = 2;

}  // namespace

DemodStatus F2F4kDemod::process() {
    if (std::exchange(hasNewData_, false)) {
        for (Position i = samples_.begin(); i < samples_.end(); ++i) {
            if (state_ == State::Idle)
                awaitSignal(i);
            else if (state_ == State::Receiving)
                receive(i);
            else if (i >= sync_ + kStep)
                state_ == State::Signal ? confirm(State::Measure, i) : measure(i);
        }
    }
    return state_ == State::Receiving ? DemodStatus::Receiving : DemodStatus::None;
}

void F2F4kDemod::awaitSignal(Position i) {
    if (isQuiet(i, kMoment) || isQuiet(i, kLongWindow)) return;
    if (loudSamples_ >= kOnsetSamples) {
        loudSamples_ = samplesWithoutCrossing_ = 0;
        return enter(State::Signal, i);
    }
    // A steady level is no tone, however loud.
    samplesWithoutCrossing_ = crosses(i) ? 0 : std::min(samplesWithoutCrossing_ + 1, kLongestOnsetRun);
    loudSamples_ = samplesWithoutCrossing_ == kLongestOnsetRun ? 1 : loudSamples_ + 1;
}

void F2F4kDemod::measure(Position i) {
    constexpr double kShareOfSwing = 0.02;
    if (i > sync_ + kStep) return confirm(State::Receiving, i);
    Sample largest = 0, smallest = 0;
    for (Position k = sync_ + 2; k <= i - 2; ++k) {
        largest = std::max(largest, samples_[k]);
        smallest = std::min(smallest, samples_[k]);
    }
    setThreshold(kShareOfSwing * (largest - smallest));
}

void F2F4kDemod::receive(Position i) {
    const bool isLoud = !isQuiet(i, kMoment);
    if (i - lastCrossing_ > kLongestSilence || (!isLoud && isQuiet(i, kLongWindow))) return endSignal();
    if (const int run = isLoud ? runEndingAt(i) : 0) addRun(run);
}

void F2F4kDemod::addRun(int run) {
    if (++runCount_ == kNoiseRuns) classifier_.begin(previousRun_ + lastRun_);
    if (runCount_ > kNoiseRuns && classifier_.bits.size() < BitList::kMostBits) {
        if (lastRun_ >= kGap) classifier_.finish(previousRun_);
        classifier_.classify(previousRun_, lastRun_, run);
    }
    previousRun_ = std::exchange(lastRun_, run);
}

void F2F4kDemod::endSignal() {
    state_ = State::Idle;
    setThreshold();
    if (runCount_ > kNoiseRuns) {
        if (lastRun_ <= kGap) addRun(kGap + 1);
        classifier_.emitOnes();
        const ByteView bytes = classifier_.bits.takeBytes(kMostOnesInFrame);
        if (bytes.size() >= kShortestFrame && bytes.front() == kReplyMark) {
            // A first mark whose length or check fails is no frame, and a sound reply behind it is still found.
            const auto frame = leadingReply(bytes) ? std::optional(bytes) : findReply(bytes.subspan(1));
            const bool isGood = frame && frame->size() <= kLongestFrame;
            enqueue(isGood ? DemodStatus::FrameReady : DemodStatus::FrameBad, isGood ? *frame : ByteView());
        }
    }
    runCount_ = 0;
}

void F2F4kDemod::enqueue(DemodStatus status, ByteView frame) {
    const std::size_t length = 1 + frame.size();
    while (queue_.size() + kEntryLengthSize + length > kQueueSize) dropOldest();
    queue_.push_back(length >> 8);
    queue_.push_back(length);
    queue_.push_back(static_cast<std::uint8_t>(status));
    append(queue_, frame);
}

void F2F4kDemod::dropOldest() {
    queue_.erase(queue_.begin(), queue_.begin() + kEntryLengthSize + ByteReader(queue_).u16());
}

Demodulator::Taken F2F4kDemod::take() {
    if (queue_.empty()) {
        setThreshold();
        return {};
    }
    ByteReader in(queue_);
    const ByteView entry = in.take(in.u16());
    const auto status = static_cast<DemodStatus>(entry.front());
    output_.assign(entry.begin() + 1, entry.end());
    dropOldest();
    return {status, output_};
}

}  // namespace vantelo::aldun
