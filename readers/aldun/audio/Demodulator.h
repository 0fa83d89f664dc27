#pragma once

#include "platform/core/Bytes.h"
#include "platform/devices/AudioJack.h"

namespace vantelo::aldun {

enum class DemodStatus { None, Receiving, FrameReady, FrameBad };

// A receive chain: recorded blocks in, reply frames out. For each block call put(), process() and take().
class Demodulator {
public:
    struct Taken {
        DemodStatus status = DemodStatus::None;
        ByteView frame;  // Valid until the next block.
    };

    virtual ~Demodulator() = default;

    // False for a block above the chain's limit.
    virtual bool put(std::span<const Sample> block) = 0;
    // Works on a block that put() has accepted, once.
    virtual DemodStatus process() = 0;
    virtual Taken take() = 0;

    // All three steps: at most one good frame for each block.
    std::optional<ByteView> decode(std::span<const Sample> block) {
        if (!put(block)) return std::nullopt;
        process();
        const Taken taken = take();
        return taken.status == DemodStatus::FrameReady ? std::optional(taken.frame) : std::nullopt;
    }
};

}  // namespace vantelo::aldun
