#include "readers/zezov-transport/modem/AE1_ManchesterState.h"

#include <algorithm>

namespace vantelo::zezov {
namespace {

constexpr std::size_t kLongestPayload = 400;
constexpr std::size_t kShortestAnswer = 5;

// The whole length that a frame's first four bytes declare; nothing for an unknown first byte.
std::optional<std::size_t> declaredLength(ByteView head) {
    const auto payloadAt = [&](std::size_t at) {
        return std::min<std::size_t>(head[at] | head[at + 1] << 8, kLongestPayload);
    };
    const std::uint8_t frameType = head[0];
    if ((frameType >= 0x15 && frameType <= 0x19) || frameType == 0x20) return 4 + payloadAt(1);
    if (frameType == 0x55) return 6 + payloadAt(2);
    if (frameType == 0xF1) return 3 + head[1];
    return std::nullopt;
}

}  // namespace

void AE1_ManchesterState::setReceiveState(ReceiveState state) {
    if (state == receiveState_) return;
    if (state == ReceiveState::Preamble) resultReady_ = false;
    if (receiveState_ == ReceiveState::Data && endDetect == EndDetect::BySilence) finish(byteIndex_);
    restart(state);
}

void AE1_ManchesterState::appendBit(bool bit) {
    std::uint8_t& byte = writeBuffer_[byteIndex_];
    byte = bit ? byte | bitMask_ : byte & ~bitMask_;
    if ((bitMask_ >>= 1) != 0) return;
    bitMask_ = 0x80;
    byteIndex_ = std::min(byteIndex_ + 1, writeBuffer_.size() - 1);
    if (endDetect == EndDetect::ByLength) checkLength();
}

ByteView AE1_ManchesterState::takeResult() {
    resultReady_ = false;
    return ByteView(resultBuffer_).first(resultLength_);
}

void AE1_ManchesterState::checkLength() {
    const std::optional<std::size_t> length = declaredLength(writeBuffer_);
    if (length && byteIndex_ < std::max(*length, kShortestAnswer)) return;
    if (length) finish(*length);
    restart(ReceiveState::Idle);
}

void AE1_ManchesterState::finish(std::size_t length) {
    if (resultReady_) return;
    std::copy_n(writeBuffer_.begin(), length, resultBuffer_.begin());
    resultLength_ = length;
    resultReady_ = true;
}

void AE1_ManchesterState::restart(ReceiveState state) {
    receiveState_ = state;
    byteIndex_ = 0;
    bitMask_ = 0x80;
}

}  // namespace vantelo::zezov
