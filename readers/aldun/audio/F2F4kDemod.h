#pragma once

#include "readers/aldun/audio/CrossingDemod.h"

namespace vantelo::aldun {

// 4000 bit/s recorded at 32000 Hz: 4000 Hz is a one, 8000 Hz a zero. Frames wait in a queue until they are taken.
class F2F4kDemod : public CrossingDemod<8192, 500> {
public:
    F2F4kDemod() { queue_.reserve(kQueueSize); }

    DemodStatus process() override;
    // The oldest frame, good or bad.
    Taken take() override;

private:
    static constexpr std::size_t kQueueSize = 1024;

    void awaitSignal(Position i);
    void measure(Position i);
    void receive(Position i);
    void addRun(int run);
    void endSignal();
    void enqueue(DemodStatus status, ByteView frame);
    void dropOldest();

    int loudSamples_ = 0;
    int samplesWithoutCrossing_ = 0;
    // A run is classified once the next one is known.
    int previousRun_ = 0;
    int lastRun_ = 0;
    std::size_t runCount_ = 0;
    // Entries of a two-byte length, a status and the frame; the length counts the last two.
    Bytes queue_;
};

}  // namespace vantelo::aldun
