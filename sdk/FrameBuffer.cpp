#include "sdk/FrameBuffer.h"

#include <algorithm>

#include "sdk/BusinessLib/OrvekServer/algorithm/Checksums.h"
#include "sdk/BusinessLib/ReaderFrame.h"

namespace vantelo::sdk {
namespace {

// No frame is larger than the buffer a reader fills, so a length that claims more is false.
constexpr std::size_t kLongestFrame = 1024;
constexpr std::size_t kLengthOffset = 2;
constexpr std::size_t kHeaderSize = 4;
constexpr std::uint8_t kLrcFrameStart = 0x02;
constexpr Duration kIdleTimeout = 5s;

// What follows the body: a check over the length and the body, and the end byte.
std::size_t trailerSize(std::uint8_t start) {
    return start == kLrcFrameStart ? 2 : 3;
}
Bytes trailerFor(std::uint8_t start, ByteView checked) {
    using namespace businesslib;
    if (start == kLrcFrameStart) return concat(security_lrc(checked), kFrameEnd);
    return concat(littleEndian(businesslib_crc16(checked), 2), kFrameEnd);
}

std::optional<std::size_t> frameSize(ByteView bytes) {
    const std::uint8_t start = bytes.front();
    if (start != businesslib::kFrameStart && start != kLrcFrameStart) return std::nullopt;
    if (bytes.size() < kHeaderSize) return FrameScanner::kNotYetKnown;
    const std::size_t size = kHeaderSize + (bytes[kLengthOffset] << 8 | bytes[kLengthOffset + 1]) + trailerSize(start);
    return size <= kLongestFrame ? std::optional(size) : std::nullopt;
}

// One check byte over the length and the body: two zero bytes of a longer frame's data, then 00 and 40, pass it.
bool isWeak(ByteView frame) {
    return frame.front() == kLrcFrameStart;
}

bool isSound(ByteView frame) {
    const std::size_t trailer = trailerSize(frame.front());
    return std::ranges::equal(frame.last(trailer),
                              trailerFor(frame.front(), frame.first(frame.size() - trailer).subspan(kLengthOffset)));
}

}  // namespace

FrameBuffer::FrameBuffer(FrameBufferDelegate* delegate, int tag)
    : delegate(delegate), tag(tag), frames_({.frameSize = frameSize, .isSound = isSound, .isWeak = isWeak}) {}

void FrameBuffer::read(ByteView piece) {
    if (piece.empty()) return;
    frames_.append(piece);
    if (!checkFrame()) return;
    if (frames_.held().empty())
        idleTimer_.stop();
    else
        idleTimer_.startCountdown(kIdleTimeout, [this] { reset(); });
}

bool FrameBuffer::checkFrame() {
    const Weak<FrameBufferDelegate> listener = delegate;
    while (const auto frame = frames_.next()) {
        if (!listener) continue;
        listener->onReadFrame(*frame, tag);
        if (!listener) return false;
    }
    return true;
}

}  // namespace vantelo::sdk
