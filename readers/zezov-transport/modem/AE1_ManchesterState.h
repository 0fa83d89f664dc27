#pragma once

#include <array>

#include "platform/core/Bytes.h"

namespace vantelo::zezov {

enum class ReceiveState { Idle, Preamble, Data };
enum class EndDetect { BySilence, ByLength };

// Collects the decoder's bits into an answer and decides when that is complete.
class AE1_ManchesterState {
public:
    ReceiveState receiveState() const { return receiveState_; }
    void setReceiveState(ReceiveState state);
    void appendBit(bool bit);

    bool resultReady() const { return resultReady_; }
    // Valid until the next answer is complete.
    ByteView takeResult();

    EndDetect endDetect = EndDetect::BySilence;

private:
    using Buffer = std::array<std::uint8_t, 2048>;

    void checkLength();
    void finish(std::size_t length);
    void restart(ReceiveState state);

    ReceiveState receiveState_ = ReceiveState::Idle;
    Buffer writeBuffer_{};
    std::size_t byteIndex_ = 0;
    std::uint8_t bitMask_ = 0x80;
    Buffer resultBuffer_{};
    std::size_t resultLength_ = 0;
    bool resultReady_ = false;
};

}  // namespace vantelo::zezov
