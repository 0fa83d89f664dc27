#pragma once

#include <utility>
#include <variant>

#include "readers/aldun/protocol/Frames.h"

namespace vantelo::aldun {

// Collects the notifications of one reply frame. A frame starts and ends with a notification.
class ReplyAssembler {
public:
    struct Incomplete {};
    struct Damaged {
        const char* text;
    };
    using Outcome = std::variant<Incomplete, Bytes, Damaged>;

    Outcome accept(ByteView notification) {
        // A notification that starts no frame is dropped, and the next one may start a frame again.
        if (acceptData_.empty() && (notification.empty() || notification.front() != kReplyMark)) return Incomplete();
        append(acceptData_, notification);
        const auto size = announcedSize(acceptData_);
        if (!size || acceptData_.size() < *size) return Incomplete();

        Bytes frame = std::exchange(acceptData_, {});
        if (frame.size() > *size) return Damaged{kLengthErrorText};
        if (xorOf(frame) != 0) return Damaged{kChecksumErrorText};
        return frame;
    }

    void reset() { acceptData_.clear(); }

private:
    Bytes acceptData_;
};

}  // namespace vantelo::aldun
