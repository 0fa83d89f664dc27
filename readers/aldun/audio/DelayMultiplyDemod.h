#pragma once

#include "readers/aldun/audio/BitList.h"
#include "readers/aldun/audio/BlockWindow.h"
#include "readers/aldun/audio/Demodulator.h"

namespace vantelo::aldun {

// 1200 bit/s recorded at 8000 Hz. The signal times itself four samples earlier, smoothed, lies low for one tone and
// high for the other; the level between them is learnt from an alternating preamble.
class DelayMultiplyDemod : public Demodulator {
public:
    DelayMultiplyDemod() { sampleBits_.reserve(kMostSampleBits); }

    bool put(std::span<const Sample> block) override;
    DemodStatus process() override;
    Taken take() override;

private:
    using Position = std::int64_t;
    enum class State { Idle, Onset, Confirm, Train, Receiving };

    static constexpr std::size_t kBlockLimit = 2048;
    static constexpr std::size_t kMostSampleBits = 35006;

    void awaitSignal(Position i);
    void train(std::int64_t value);
    void receive(Position i);
    void endSignal();

    BlockWindow<Sample, kBlockLimit> samples_;
    BlockWindow<std::int32_t, kBlockLimit> products_;
    BlockWindow<std::int64_t, kBlockLimit> filtered_;
    bool hasNewData_ = false;

    State state_ = State::Idle;
    Position start_ = 0;  // Where the state began.
    struct Training {
        std::int64_t above = 0, notAbove = 0;
        double sum = 0;
    } training_;
    std::int64_t decisionLevel_ = 0;

    Bytes sampleBits_;
    BitList bits_;
    DemodStatus status_ = DemodStatus::None;
    ByteView frame_;
};

}  // namespace vantelo::aldun
