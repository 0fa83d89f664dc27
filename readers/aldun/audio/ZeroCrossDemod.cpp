#include "readers/aldun/audio/ZeroCrossDemod.h"

#include "readers/aldun/protocol/Frames.h"

namespace vantelo::aldun {

DemodStatus ZeroCrossDemod::process() {
    if (!std::exchange(hasNewData_, false)) return status_;
    for (Position i = samples_.begin(); i < samples_.end(); ++i) {
        if (status_ == DemodStatus::FrameReady || status_ == DemodStatus::FrameBad)
            status_ = DemodStatus::None;
        else if (!detect(i) && !endSignal())
            break;
    }
    return status_;
}

bool ZeroCrossDemod::detect(Position i) {
    if (isQuiet(i, kMoment)) {
        if (state_ != State::Receiving || !isQuiet(i, kLongWindow)) return true;
        state_ = State::Idle;
        return false;
    }
    if (state_ == State::Idle && !isQuiet(i, kLongWindow)) enter(State::Signal, i);
    if (state_ == State::Signal && i >= sync_ + kStep) confirm(State::Measure, i);
    if (state_ == State::Measure && i == sync_ + kStep - 1) measureThreshold();
    if (state_ == State::Measure && i >= sync_ + kStep) confirm(State::Receiving, i);
    if (state_ != State::Receiving) return true;

    status_ = DemodStatus::Receiving;
    const std::int8_t interval = runEndingAt(i);
    if (interval != 0 && intervals_.size() < kMostIntervals) intervals_.push_back(interval);
    return true;
}

void ZeroCrossDemod::measureThreshold() {
    constexpr double kShareOfSteepestStep = 0.05;
    int steepest = 0;
    for (Position k = sync_; k < sync_ + kStep - 1; ++k)
        steepest = std::max(steepest, std::abs(samples_[k + 1] - samples_[k]));
    setThreshold(kShareOfSteepestStep * steepest);
}

bool ZeroCrossDemod::endSignal() {
    if (intervals_.size() <= kNoiseRuns) {
        intervals_.clear();
        status_ = DemodStatus::None;
        setThreshold();
        return false;
    }
    const ByteView bytes = decodeIntervals();
    if (bytes.size() < kFrameOverhead) return true;
    const std::optional<ByteView> frame = findReply(bytes);
    const bool isGood = frame && frame->size() <= kLongestFrame;
    if (isGood) output_.assign(frame->begin(), frame->end());
    status_ = isGood ? DemodStatus::FrameReady : DemodStatus::FrameBad;
    return false;
}

ByteView ZeroCrossDemod::decodeIntervals() {
    constexpr int kGap = 10;
    classifier_.begin(intervals_[0] + intervals_[1]);
    std::size_t at = 2;
    for (; intervals_[at] < kGap && at + 1 < intervals_.size(); ++at)
        classifier_.classify(intervals_[at - 1], intervals_[at], intervals_[at + 1]);
    classifier_.finish(intervals_[at - 1], intervals_[at] < kGap ? intervals_[at] : 0);
    intervals_.clear();
    return classifier_.bits.takeBytes();
}

}  // namespace vantelo::aldun
