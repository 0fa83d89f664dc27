#pragma once

#include <variant>

#include "platform/core/FrameScanner.h"
#include "readers/aldun/protocol/Frames.h"

namespace vantelo::aldun {

// Collects the notifications of reply frames. A frame starts and ends with a notification, and its length is believed
// only once its check agrees, so a reply whose length was damaged keeps back no sound reply behind it.
class ReplyAssembler {
public:
    struct Damaged {
        const char* text;
    };
    using Outcome = std::variant<Bytes, Damaged>;

    // The sound replies that this notification completes. A reply that proved damaged once all its bytes were there
    // is told when nothing sound came in its place and no other reply has begun: its length is wrong if more bytes came
    // than it claims.
    std::vector<Outcome> accept(ByteView notification);
    void reset() { acceptData_.clear(); }

private:
    FrameScanner acceptData_{{.frameSize = replySize, .isSound = isSound, .endsWithPiece = true}};

    static std::optional<std::size_t> replySize(ByteView bytes) {
        if (bytes.front() != kReplyMark) return std::nullopt;
        return announcedSize(bytes).value_or(FrameScanner::kNotYetKnown);
    }
    static bool isSound(ByteView frame) { return xorOf(frame) == 0; }
};

inline std::vector<ReplyAssembler::Outcome> ReplyAssembler::accept(ByteView notification) {
    if (notification.empty()) return {};
    acceptData_.append(notification);
    const std::size_t held = acceptData_.held().size();
    const std::optional<std::size_t> front = replySize(acceptData_.held());
    std::vector<Outcome> outcomes;
    while (std::optional<Bytes> reply = acceptData_.next()) outcomes.emplace_back(std::move(*reply));
    if (outcomes.empty() && acceptData_.held().empty() && front && *front <= held)
        outcomes.emplace_back(Damaged{*front < held ? kLengthErrorText : kChecksumErrorText});
    return outcomes;
}

}  // namespace vantelo::aldun
