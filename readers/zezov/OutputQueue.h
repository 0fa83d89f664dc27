#pragma once

#include <deque>

#include "platform/core/RunLoop.h"
#include "readers/zezov/EmvDevice_FormatProtocol.h"

namespace vantelo::zezov {

struct OutgoingFrame {
    enum class Kind { Command, ResponseAck, ChannelAck };

    Kind kind = Kind::Command;
    // Empty for a channel acknowledgement.
    CommandName name;
    ChannelRequest request;
    bool isStartNewTimer = false;

    bool isCommand() const { return kind == Kind::Command; }
};

// The integrated core's frames on their way to the transport. A new signal would cut off the one that is playing,
// so each frame waits out the one before.
class OutputQueue : private Owner {
public:
    using Send = std::function<void(const OutgoingFrame&)>;

    OutputQueue(RunLoop& loop, Send send) : loop_(loop), send_(std::move(send)) {}

    void add(OutgoingFrame frame);
    // Runs the work once all that is queued now has been handed over; at once if nothing is.
    void whenSent(Work work);
    bool holdsCommand() const;
    void dropCommands();
    void dropResends();
    // Also drops the work that waits for the frames.
    void clear();

private:
    struct Entry {
        std::optional<OutgoingFrame> frame;
        Work work;
    };

    void sendNext();
    void waitForSilence(Duration delay, Duration patience);
    void drop(bool (*isDropped)(const OutgoingFrame&));
    void runWaitingWork();

    RunLoop& loop_;
    Send send_;
    std::deque<Entry> entries_;
    bool isBusy_ = false;
};

}  // namespace vantelo::zezov
