#include "readers/aldun/audio/DelayMultiplyDemod.h"

#include <utility>

namespace vantelo::aldun {
namespace {

constexpr int kSampleRate = 8000;
constexpr int kBitRate = 1200;
constexpr int kDelay = 4;
// Oldest value first.
constexpr double kLowPass[] = {0.0255299887121979, 0.172189820939763, 0.2999999999, 0.172189820939763,
                               0.0255299889121979};

constexpr std::int64_t kSignalLevel = 200000;
constexpr int kEdgeWindow = 21;
constexpr int kOnsetLength = 70;
constexpr int kTrainingLength = 53;
constexpr int kFewestOnEachSide = 5;
constexpr std::size_t kFewestSamplesPerBit = 6;
constexpr std::size_t kFewestBytes = 11;

}  // namespace

bool DelayMultiplyDemod::put(std::span<const Sample> block) {
    hasNewData_ = samples_.put(block);
    if (!hasNewData_) return false;
    Position i = samples_.begin();
    for (std::int32_t& product : products_.advance(block.size())) {
        product = samples_[i] * samples_[i - kDelay];
        ++i;
    }
    i = samples_.begin();
    for (std::int64_t& value : filtered_.advance(block.size())) {
        double sum = 0;
        Position tap = ++i - std::ssize(kLowPass);
        for (const double weight : kLowPass) sum += weight * products_[tap++];
        value = sum;
    }
    return true;
}

DemodStatus DelayMultiplyDemod::process() {
    if (!std::exchange(hasNewData_, false)) return status_;
    for (Position i = samples_.begin(); i < samples_.end() && status_ != DemodStatus::FrameReady; ++i) {
        if (state_ < State::Train && std::abs(filtered_[i]) >= kSignalLevel) awaitSignal(i);
        if (state_ == State::Train) train(filtered_[i]);
        if (state_ == State::Receiving) receive(i);
    }
    return status_;
}

Demodulator::Taken DelayMultiplyDemod::take() {
    const DemodStatus status = std::exchange(status_, DemodStatus::None);
    return {status, status == DemodStatus::FrameReady ? frame_ : ByteView()};
}

void DelayMultiplyDemod::awaitSignal(Position i) {
    if (state_ != State::Idle && i < start_ + kOnsetLength) return;
    const bool isLoud = filtered_.mean(i, state_ == State::Idle ? kEdgeWindow : kOnsetLength + 1) >= kSignalLevel;
    state_ = isLoud ? static_cast<State>(static_cast<int>(state_) + 1) : State::Idle;
    start_ = i;
    training_ = {};
}

// The level is learnt once both tones have been heard.
void DelayMultiplyDemod::train(std::int64_t value) {
    ++(value > 0 ? training_.above : training_.notAbove);
    training_.sum += value;
    if (training_.above + training_.notAbove <= kTrainingLength) return;
    if (std::min(training_.above, training_.notAbove) < kFewestOnEachSide) return;
    decisionLevel_ = training_.sum / kTrainingLength;
    state_ = State::Receiving;
}

void DelayMultiplyDemod::receive(Position i) {
    const bool isFaint = std::abs(filtered_[i]) < kSignalLevel;
    if (isFaint && filtered_.mean(i, kEdgeWindow) < kSignalLevel) return endSignal();
    status_ = DemodStatus::Receiving;
    if (sampleBits_.size() + 1 < kMostSampleBits) sampleBits_.push_back(isFaint || decisionLevel_ >= filtered_[i]);
}

void DelayMultiplyDemod::endSignal() {
    state_ = State::Idle;
    sampleBits_.push_back(0);
    const int mostBits = sampleBits_.size() / kFewestSamplesPerBit;
    int run = 0;
    for (std::size_t at = 0; at < sampleBits_.size(); ++at) {
        ++run;
        if (at + 1 < sampleBits_.size() && sampleBits_[at + 1] == sampleBits_[at]) continue;
        // A run too short for a bit counts towards the next.
        const int count = (run * kBitRate + kSampleRate / 2) / kSampleRate;
        if (count > 0) run = 0;
        bits_.add(sampleBits_[at], std::min<int>(count, mostBits - bits_.size()));
    }
    sampleBits_.clear();

    const ByteView bytes = bits_.takeBytes();
    if (bytes.size() < kFewestBytes) return;
    const std::optional<ByteView> frame = findReply(bytes);
    frame_ = frame.value_or(ByteView());
    status_ = frame ? DemodStatus::FrameReady : DemodStatus::FrameBad;
}

}  // namespace vantelo::aldun
