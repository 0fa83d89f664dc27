#include "platform/core/FrameScanner.h"

#include <algorithm>

namespace vantelo {

std::optional<Bytes> FrameScanner::next() {
    std::optional<std::size_t> firstWaiting;
    // The weak frames held back behind a waiting start, as where each begins and its size.
    std::vector<std::pair<std::size_t, std::size_t>> heldBack;
    // Where the first of them ends: from there on, all is checked again.
    std::size_t heldBackEnd = SIZE_MAX;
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
            heldBack.emplace_back(at, *size);
            heldBackEnd = std::min(heldBackEnd, at + *size);
            continue;
        }
        // This frame shows every start before it that waits to be false, so a weak frame held back behind them and
        // ending before this one comes first; this one is found again at the next call.
        const auto dueFirst =
            std::ranges::find_if(heldBack, [&](auto frame) { return frame.first + frame.second <= at; });
        const auto [begin, frameSize] = dueFirst != heldBack.end() ? *dueFirst : std::pair(at, *size);
        Bytes frame = toBytes(ByteView(buffer_).subspan(begin, frameSize));
        passedOver_ = std::exchange(isPassingOver_, false) || begin > 0;
        drop(begin + frameSize);
        return frame;
    }
    const std::size_t kept = firstWaiting.value_or(buffer_.size());
    isPassingOver_ = isPassingOver_ || kept > 0;
    drop(kept);
    checked_ = std::min(buffer_.size(), heldBackEnd - 1 - std::min(heldBackEnd - 1, kept));
    return std::nullopt;
}

void FrameScanner::clear() {
    buffer_.clear();
    checked_ = 0;
    passedOver_ = isPassingOver_ = false;
}

void FrameScanner::drop(std::size_t count) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count));
    checked_ = checked_ > count ? checked_ - count : 0;
}

}  // namespace vantelo
