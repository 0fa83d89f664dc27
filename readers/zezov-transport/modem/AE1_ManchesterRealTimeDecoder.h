#pragma once

#include "platform/devices/AudioJack.h"
#include "readers/zezov-transport/modem/AE1_ManchesterState.h"

namespace vantelo::zezov {

// Turns a reader's answer into bytes, one sample at a time: low-pass filter, two levels with adaptive thresholds,
// the intervals between edges, and from those the bits. Half-bit intervals lie between equal bits, whole-bit
// intervals between different ones.
class AE1_ManchesterRealTimeDecoder {
public:
    static constexpr char kVersionText[] = "133";

    // Called on every send, so it leaves an answer in progress alone.
    void setBitRate(unsigned bitsPerSecond);
    void setEndDetectMode(EndDetect mode) { state_.endDetect = mode; }
    // So many answers follow, and all but the first may have a short preamble.
    void setBatchCount(int count);

    // Whether an answer is ready.
    bool decodeSample(Sample sample);
    ByteView takeResult() { return state_.takeResult(); }
    ReceiveState currentReceiveState() const { return state_.receiveState(); }
    // Passes over samples of digital silence if nothing but the time would change. False if they must be decoded.
    bool skipSilence(std::size_t sampleCount);

private:
    enum class Edge { None, Rising, Falling };
    enum class Batch { Off, AwaitingFirst, Running };

    // Indexed by sample number.
    template <class Value>
    struct Ring {
        static constexpr std::size_t kSize = 64;
        Value& operator[](std::uint64_t sample) { return values[sample % kSize]; }
        std::array<Value, kSize> values{};
    };

    // The highest or the lowest filtered values of recent half cycles.
    struct Extremes {
        void add(double value);
        int halfAverage() const;

        std::array<double, 24> values{};
        std::size_t index = 0;
    };

    static constexpr std::size_t kPreambleIntervals = 48;
    static constexpr int kIdleThreshold = 300;

    double filter();
    void sliceLevel(double value);
    void onEdge(Edge edge);
    void onIdleInterval(double interval);
    void onPreambleInterval(Edge edge, double interval);
    void onDataInterval(Edge edge, double interval);
    void startData();
    std::size_t decodeIntervals(double i0, double i1, double i2, double i3);
    void recordExtreme(Edge edge);
    void setThresholds();
    void goIdle();
    bool isWithin(double samples, double leastBits, double mostBits) const;

    AE1_ManchesterState state_;
    unsigned dataRate_ = 4000;
    double bitLength_ = 11.025;

    std::uint64_t sampleCount_ = 0;
    std::size_t silentSamples_ = 0;
    Ring<double> rawSamples_;
    Ring<double> filteredSamples_;
    // +1 or -1, and 0 until a threshold is first crossed.
    Ring<int> levelSamples_;
    int filterHoldCount_ = 0;
    int highThreshold_ = kIdleThreshold;
    int lowThreshold_ = -kIdleThreshold;
    Extremes peaks_;
    Extremes troughs_;

    int samplesSinceEdge_ = 0;
    std::uint64_t lastEdgeSample_ = 0;
    Edge lastEdgeDirection_ = Edge::None;
    double lastInterval_ = 99999;

    std::size_t preambleCount_ = 0;
    std::array<int, kPreambleIntervals> preambleIntervals_{};
    int preambleIntervalSum_ = 0;

    std::array<double, 20> dataIntervals_{};
    std::size_t dataIntervalWrite_ = 0;
    std::size_t dataIntervalRead_ = 0;
    bool previousBit_ = true;

    int batchCount_ = 0;
    Batch batchState_ = Batch::Off;
};

}  // namespace vantelo::zezov
