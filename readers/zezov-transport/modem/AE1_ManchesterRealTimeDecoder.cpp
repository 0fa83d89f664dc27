#include "readers/zezov-transport/modem/AE1_ManchesterRealTimeDecoder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantelo::zezov {
namespace {

constexpr double kSampleRate = 44100;
// Edges are looked for this many samples back, where spike removal is done with them.
constexpr std::uint64_t kEdgeDelay = 10;
// Keeps the filter running across the stumble that switching it on causes in a preamble.
constexpr int kFilterHold = 150;
constexpr unsigned kFastRate = 6000;
constexpr unsigned kSlowRate = 4999;
constexpr int kIrregularInterval = 9999;
constexpr std::size_t kPeaksBeforeThresholds = 21;

// An eighth-order Butterworth low-pass.
struct LowPass {
    static constexpr std::size_t kOrder = 8;

    constexpr LowPass(double gain, std::array<double, kOrder> feedback) : a(feedback) {
        for (double& coefficient : b) coefficient *= gain;
    }

    std::array<double, kOrder + 1> b{1, 8, 28, 56, 70, 56, 28, 8, 1};
    std::array<double, kOrder> a;
};

constexpr LowPass kCutOff12000(0.015790482894183,
                               {0.703089537654633, 1.260523059873258, 0.553059169732008, 0.392799319753115,
                                0.09882634346948, 0.030423827492119, 0.003366207326548, 0.000276155609659});
constexpr LowPass kCutOff8000(0.00122130219055,
                              {-2.18280371723522, 2.990304913083172, -2.530910169286827, 1.500195796490402,
                               -0.60090342497911, 0.160374894400523, -0.02545031672786, 0.001845385035817});

}  // namespace

void AE1_ManchesterRealTimeDecoder::setBitRate(unsigned bitsPerSecond) {
    dataRate_ = std::max(bitsPerSecond, 1U);
    bitLength_ = kSampleRate / dataRate_;
}

void AE1_ManchesterRealTimeDecoder::setBatchCount(int count) {
    batchCount_ = std::max(count, 0);
    batchState_ = count < 1 ? Batch::Off : Batch::AwaitingFirst;
}

bool AE1_ManchesterRealTimeDecoder::skipSilence(std::size_t sampleCount) {
    // By then the rings hold one value each, so it does not matter where they stand.
    if (silentSamples_ < Ring<double>::kSize) return false;
    sampleCount_ += sampleCount;
    return true;
}

bool AE1_ManchesterRealTimeDecoder::decodeSample(Sample sample) {
    const std::uint64_t n = sampleCount_;
    const bool isFiltering =
        currentReceiveState() != ReceiveState::Idle || filterHoldCount_ > 0 || batchState_ != Batch::Off;
    silentSamples_ = sample == 0 && !isFiltering ? silentSamples_ + 1 : 0;
    rawSamples_[n] = sample;
    filteredSamples_[n] = isFiltering ? filter() : sample;
    sliceLevel(filteredSamples_[n]);

    const int step = levelSamples_[n - kEdgeDelay] - levelSamples_[n - kEdgeDelay - 1];
    if (step != 0) onEdge(step > 0 ? Edge::Rising : Edge::Falling);
    if (++samplesSinceEdge_ > 6 * bitLength_) {
        samplesSinceEdge_ = 0;
        goIdle();
    }
    ++sampleCount_;
    return state_.resultReady();
}

double AE1_ManchesterRealTimeDecoder::filter() {
    const LowPass& lowPass = dataRate_ >= kFastRate ? kCutOff12000 : kCutOff8000;
    double value = 0;
    for (std::size_t k = 0; k <= LowPass::kOrder; ++k) value += lowPass.b[k] * rawSamples_[sampleCount_ - k];
    for (std::size_t k = 1; k <= LowPass::kOrder; ++k) value -= lowPass.a[k - 1] * filteredSamples_[sampleCount_ - k];
    if (filterHoldCount_ > 0) --filterHoldCount_;
    return value;
}

void AE1_ManchesterRealTimeDecoder::sliceLevel(double value) {
    Ring<int>& levels = levelSamples_;
    const std::uint64_t n = sampleCount_;
    const int level = levels[n] = value >= highThreshold_ ? 1 : value > lowThreshold_ ? levels[n - 1] : -1;
    // Spikes of one or two samples, at the rates where they cannot be half bits.
    if (dataRate_ >= kFastRate || levels[n - 1] != -level) return;
    if (levels[n - 2] == level)
        levels[n - 1] = level;
    else if (dataRate_ <= kSlowRate && levels[n - 2] == -level && levels[n - 3] == level)
        levels[n - 2] = levels[n - 1] = level;
}

void AE1_ManchesterRealTimeDecoder::onEdge(Edge edge) {
    if (edge == lastEdgeDirection_) return;
    if (lastEdgeDirection_ == Edge::None) {
        goIdle();
    } else {
        const auto interval = static_cast<double>(sampleCount_ - lastEdgeSample_);
        samplesSinceEdge_ = 0;
        if (currentReceiveState() == ReceiveState::Idle)
            onIdleInterval(interval);
        else if (currentReceiveState() == ReceiveState::Preamble)
            onPreambleInterval(edge, interval);
        else
            onDataInterval(edge, interval);
        lastInterval_ = interval;
    }
    lastEdgeSample_ = sampleCount_;
    lastEdgeDirection_ = edge;
}

bool AE1_ManchesterRealTimeDecoder::isWithin(double samples, double leastBits, double mostBits) const {
    return samples >= leastBits * bitLength_ && samples <= mostBits * bitLength_;
}

void AE1_ManchesterRealTimeDecoder::onIdleInterval(double interval) {
    goIdle();
    if (!isWithin(interval + lastInterval_, 0.75, 1.25) || !isWithin(interval, 0.25, 0.75) ||
        !isWithin(lastInterval_, 0.25, 0.75))
        return;
    state_.setReceiveState(ReceiveState::Preamble);
    peaks_ = troughs_ = {};
    preambleCount_ = 0;
    preambleIntervals_ = {};
    preambleIntervalSum_ = 0;
    filterHoldCount_ = kFilterHold;
}

void AE1_ManchesterRealTimeDecoder::onPreambleInterval(Edge edge, double interval) {
    const double pair = interval + lastInterval_;
    const double average = preambleIntervalSum_ / double{kPreambleIntervals};
    const bool isStartBit =
        isWithin(pair, 1.25, 1.75) && isWithin(interval, 0.75, 1.25) && isWithin(lastInterval_, 0.25, 0.75);
    const bool isLongEnough = (preambleCount_ >= kPreambleIntervals && isWithin(average, 0.4, 0.6)) ||
                              (batchState_ == Batch::Running && batchCount_ >= 1);
    if (isStartBit && isLongEnough) return startData();
    if (!isWithin(pair, 0.75, 1.25)) return goIdle();

    recordExtreme(edge);
    const double shortest = std::min(std::floor(bitLength_) - 2, std::floor(0.35 * bitLength_));
    const double longest = std::max(std::floor(bitLength_) + 2, std::floor(0.65 * bitLength_));
    const int counted = interval >= shortest && interval <= longest ? static_cast<int>(interval) : kIrregularInterval;
    preambleIntervalSum_ += counted - std::exchange(preambleIntervals_[preambleCount_++ % kPreambleIntervals], counted);
}

void AE1_ManchesterRealTimeDecoder::startData() {
    state_.setReceiveState(ReceiveState::Data);
    previousBit_ = true;
    setThresholds();
    dataIntervalWrite_ = dataIntervalRead_ = 0;
    batchState_ = batchCount_ < 1 ? Batch::Off : Batch::Running;
    if (batchCount_ >= 1) --batchCount_;
}

void AE1_ManchesterRealTimeDecoder::onDataInterval(Edge edge, double interval) {
    const auto slot = [this](std::size_t position) -> double& {
        return dataIntervals_[position % dataIntervals_.size()];
    };
    slot(dataIntervalWrite_) = interval;
    const std::size_t oldest = dataIntervalRead_;
    if (dataIntervalWrite_++ - oldest > 4)
        dataIntervalRead_ += decodeIntervals(slot(oldest), slot(oldest + 1), slot(oldest + 2), slot(oldest + 3));
    recordExtreme(edge);
}

// Appends the bits that the oldest intervals stand for, and returns how many of them it used. The first rule that
// fits decides: sums over two bits come first, since a shifted edge leaves them intact.
std::size_t AE1_ManchesterRealTimeDecoder::decodeIntervals(double i0, double i1, double i2, double i3) {
    const auto isHalf = [this](double samples) { return isWithin(samples, 0.2, 0.8); };
    const auto isWhole = [this](double samples) { return isWithin(samples, 0.7, 1.3); };
    const auto spansOneBit = [this](double samples) { return isWithin(samples, 0.75, 1.25); };
    const auto spansTwoBits = [this](double samples) { return isWithin(samples, 1.75, 2.25); };
    const auto use = [this](std::size_t intervals, std::initializer_list<bool> bits) {
        for (const bool bit : bits) state_.appendBit(previousBit_ = bit);
        return intervals;
    };
    const bool p = previousBit_;
    if (spansTwoBits(i0 + i1 + i2 + i3)) return use(4, {p, p});
    if (spansTwoBits(i0 + i1 + i2) && isHalf(i0) && isHalf(i1) && isWhole(i2)) return use(3, {p, !p});
    if (spansTwoBits(i0 + i1 + i2) && isWhole(i0) && isHalf(i1) && isHalf(i2)) return use(3, {!p, !p});
    if (spansTwoBits(i0 + i1) && isWhole(i0) && isWhole(i1)) return use(2, {!p, p});
    if (spansOneBit(i0 + i1)) return use(2, {p});
    if (isWithin(i0, 0.75, 2)) return use(1, {!p});
    if (spansOneBit(i1 + i2)) return use(3, {!p, !p});
    if (isWithin(i1, 0.75, 2)) return use(2, {!p, p});
    goIdle();
    return 0;
}

void AE1_ManchesterRealTimeDecoder::recordExtreme(Edge edge) {
    if (state_.endDetect == EndDetect::ByLength) return;
    const auto span = std::min(static_cast<std::size_t>(bitLength_), Ring<double>::kSize - kEdgeDelay);
    double highest = INT16_MIN, lowest = INT16_MAX;
    for (std::size_t back = 0; back < span; ++back) {
        const double value = filteredSamples_[sampleCount_ - kEdgeDelay - back];
        highest = std::max(highest, value);
        lowest = std::min(lowest, value);
    }
    edge == Edge::Falling ? peaks_.add(highest) : troughs_.add(lowest);
    if (peaks_.index == kPeaksBeforeThresholds) setThresholds();
}

void AE1_ManchesterRealTimeDecoder::setThresholds() {
    const bool isFixed = state_.endDetect == EndDetect::ByLength;
    highThreshold_ = isFixed ? kIdleThreshold : peaks_.halfAverage();
    lowThreshold_ = isFixed ? -kIdleThreshold : troughs_.halfAverage();
}

void AE1_ManchesterRealTimeDecoder::goIdle() {
    state_.setReceiveState(ReceiveState::Idle);
    highThreshold_ = kIdleThreshold;
    lowThreshold_ = -kIdleThreshold;
    peaks_.index = troughs_.index = 0;
}

void AE1_ManchesterRealTimeDecoder::Extremes::add(double value) {
    values[index] = value;
    index = (index + 1) % values.size();
}

int AE1_ManchesterRealTimeDecoder::Extremes::halfAverage() const {
    int sum = 0;
    for (const double value : values) sum += static_cast<int>(value);
    return sum / static_cast<int>(2 * values.size());
}

}  // namespace vantelo::zezov
