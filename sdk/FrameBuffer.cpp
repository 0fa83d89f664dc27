#include "sdk/FrameBuffer.h"

#include "sdk/BusinessLib/OrvekServer/algorithm/Checksums.h"
#include "sdk/BusinessLib/ReaderFrame.h"

namespace vantelo::sdk {
namespace {

constexpr std::size_t kBufferSize = 1024;
constexpr std::size_t kMaxBodySize = 1018;
constexpr std::size_t kLengthOffset = 2;
constexpr std::size_t kHeaderSize = 4;
constexpr std::uint8_t kLrcFrameStart = 0x02;
constexpr Duration kIdleTimeout = 5s;

// What follows the body: a check over the length and the body, and the end byte.
Bytes trailerFor(std::uint8_t start, ByteView checked) {
    using namespace businesslib;
    if (start == kLrcFrameStart) return concat(security_lrc(checked), kFrameEnd);
    return concat(littleEndian(businesslib_crc16(checked), 2), kFrameEnd);
}

}  // namespace

void FrameBuffer::read(ByteView piece) {
    if (piece.empty() || piece.size() > kBufferSize) return;
    if (buffer_.size() + piece.size() > kBufferSize) reset();
    append(buffer_, piece);
    idleTimer_.startCountdown(kIdleTimeout, [this] { reset(); });

    // The delegate may read more pieces into this buffer, or end together with it.
    const Weak<FrameBufferDelegate> listener = delegate;
    while (const auto frame = checkFrame()) {
        if (!listener) continue;
        listener->onReadFrame(*frame, tag);
        if (!listener) return;
    }
}

// A byte that cannot begin a frame is skipped, and the rest of a piece after a frame is read on, so that noise does
// not hold up the link until the idle timer and no frame that shares a piece with another is lost.
std::optional<Bytes> FrameBuffer::checkFrame() {
    while (buffer_.size() >= kHeaderSize) {
        const std::uint8_t start = buffer_.front();
        const std::size_t bodySize = buffer_[kLengthOffset] << 8 | buffer_[kLengthOffset + 1];
        if ((start != businesslib::kFrameStart && start != kLrcFrameStart) || bodySize > kMaxBodySize) {
            buffer_.erase(buffer_.begin());
            continue;
        }
        const std::size_t bodyEnd = kHeaderSize + bodySize;
        if (buffer_.size() < bodyEnd) break;
        const ByteView head = ByteView(buffer_).first(bodyEnd);
        const Bytes sound = concat(head, trailerFor(start, head.subspan(kLengthOffset)));
        if (buffer_.size() < sound.size()) break;

        const bool isSound = std::equal(sound.begin(), sound.end(), buffer_.begin());
        buffer_.erase(buffer_.begin(), buffer_.begin() + sound.size());
        if (isSound) return sound;
    }
    return std::nullopt;
}

}  // namespace vantelo::sdk
