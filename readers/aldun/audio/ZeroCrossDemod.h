#pragma once

#include "readers/aldun/audio/CrossingDemod.h"

namespace vantelo::aldun {

// 1000 bit/s recorded at 8000 Hz: 1000 Hz is a one, 2000 Hz a zero. The rest of a block after a frame is not read.
class ZeroCrossDemod : public CrossingDemod<2048, 1000> {
public:
    ZeroCrossDemod() { intervals_.reserve(kMostIntervals); }

    DemodStatus process() override;
    Taken take() override { return {status_, output_}; }

private:
    static constexpr std::size_t kMostIntervals = 16002;

    // False when the signal has ended at this sample.
    bool detect(Position i);
    void measureThreshold();
    ByteView decodeIntervals();
    // False when the rest of the block is to be left.
    bool endSignal();

    std::vector<std::int8_t> intervals_;
    DemodStatus status_ = DemodStatus::None;
};

}  // namespace vantelo::aldun
