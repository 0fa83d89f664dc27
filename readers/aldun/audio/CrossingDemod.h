#pragma once

#include <utility>

#include "readers/aldun/audio/BitList.h"
#include "readers/aldun/audio/BlockWindow.h"
#include "readers/aldun/audio/Demodulator.h"

namespace vantelo::aldun {

// What the two chains share that tell the tones apart by the runs between zero crossings.
template <std::size_t blockLimit, int thresholdFloor>
class CrossingDemod : public Demodulator {
public:
    bool put(std::span<const Sample> block) override { return hasNewData_ = samples_.put(block); }

protected:
    using Position = std::int64_t;
    enum class State { Idle, Signal, Measure, Receiving };

    static constexpr std::size_t kLongestFrame = 500;
    // The number of samples over which the signal is judged: for a moment, at each step of its onset, and at its ends.
    static constexpr int kMoment = 3, kStep = 10, kLongWindow = 21;
    // A signal with no more runs than this is noise.
    static constexpr std::size_t kNoiseRuns = 3;

    CrossingDemod() { output_.reserve(kLongestFrame); }

    bool isQuiet(Position i, int window) const { return samples_.mean(i, window) < threshold_; }
    void setThreshold(double threshold = 0) { threshold_ = std::max<double>(threshold, thresholdFloor); }

    bool crosses(Position i) const {
        return std::abs(samples_[i] - samples_[i - 1]) >= std::abs(samples_[i] + samples_[i - 1]);
    }

    // The run that ends at this sample, or 0.
    std::int8_t runEndingAt(Position i) {
        if (!crosses(i)) return 0;
        const Position crossing = samples_[i] == 0 && samples_[i - 1] != 0 ? i + 1 : i;
        return crossing - std::exchange(lastCrossing_, crossing);
    }

    void enter(State state, Position i) {
        state_ = state;
        sync_ = lastCrossing_ = i;
    }

    // Moves on from Signal or Measure if the signal has lasted, else back to Idle.
    void confirm(State next, Position i) { enter(isQuiet(i, kStep) ? State::Idle : next, i); }

    BlockWindow<Sample, blockLimit> samples_;
    bool hasNewData_ = false;
    State state_ = State::Idle;
    Position sync_ = 0;  // Where the state began.
    Position lastCrossing_ = 0;
    RunClassifier classifier_;
    Bytes output_;

private:
    double threshold_ = thresholdFloor;
};

}  // namespace vantelo::aldun
