#include "platform/core/FrameScanner.h"

#include <algorithm>

namespace vantelo {

std::optional<Bytes> FrameScanner::next() {
    std::optional<std::size_t> firstWaiting;
    // Where the first weak frame held back behind a waiting start ends: from there on, all is checked again.
    std::size_t heldBack = SIZE_MAX;
    for (std::size_t at = 0; at < buffer_.size(); ++at) {
        const ByteView rest = ByteView(buffer_).subspan(at);
        const std::optional<std::size_t> size = framing_.frameSize(rest);
        if (!size) continue;
        if (*size > rest.size()) {
            if (!firstWaiting) firstWaiting = at;
            continue;
        }
        // Checking a start again as more bytes come would tell nothing new.
        if (at + *size <= checked_ || (framing_.endsWithPiece && *size != rest.size())) continue;
        if (!framing_.isSound(rest.first(*size))) continue;
        // Checked again once the start before it has proved false, or has been taken.
        if (firstWaiting && framing_.isWeak && framing_.isWeak(rest.first(*size))) {
            heldBack = std::min(heldBack, at + *size);
            continue;
        }
        Bytes frame = toBytes(rest.first(*size));
        drop(at + *size);
        return frame;
    }
    const std::size_t kept = firstWaiting.value_or(buffer_.size());
    drop(kept);
    checked_ = std::min(buffer_.size(), heldBack - 1 - std::min(heldBack - 1, kept));
    return std::nullopt;
}

void FrameScanner::clear() {
    buffer_.clear();
    checked_ = 0;
}

void FrameScanner::drop(std::size_t count) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count));
    checked_ = checked_ > count ? checked_ - count : 0;
}

}  // namespace vantelo
