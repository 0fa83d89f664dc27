#pragma once

#include <deque>
#include <functional>
#include <map>

#include "platform/core/Bytes.h"

namespace vantelo::zezov {

// Joins the data of the C08 packets that carry one message. Only the message's CRC-8 checks it, and that passes by
// chance once in 256, so that check alone never decides where a message begins. A message whose first packet follows
// a whole message, with nothing lost between, keeps its place until all its bytes have come, and its CRC-8 then
// decides, as on a clean link. Only once the stream was damaged, or such a start failed, is each packet that follows
// tried as a start: such a message is believed only when it also ends where a packet ends, as the sender cuts it, and
// the first that does shows the starts before it to be false. Each byte is joined once and each start measured once.
class C08MessageJoiner {
public:
    // A whole message, and whether it came in one packet, which is then handed on whole.
    using Deliver = std::function<void(ByteView bytes, bool isOnePacket)>;

    explicit C08MessageJoiner(Deliver deliver) : deliver_(std::move(deliver)) {}

    // A sound data packet.
    void take(ByteView packet, int subProtocolVersion);
    // Bytes that were no packet came: the message that waits lost a packet, or was none.
    void lose();
    void clear();

private:
    struct Held {
        std::size_t start;
        // Where the message that would begin here ends, once its length has come; 0 till then.
        std::size_t end = 0;
    };

    std::size_t end() const { return base_ + data_.size(); }
    ByteView between(std::size_t from, std::size_t to) const;
    bool endsAPacket(std::size_t at) const;
    void measure(Held& held, int subProtocolVersion);
    void settle();
    void takeCandidateEndingHere();
    void deliverFirst(std::size_t messageEnd);
    void dropBefore(std::size_t at);

    const Deliver deliver_;
    // The data of the held packets, joined. Positions count the data taken since the stream began: data_[0] is at
    // base_.
    Bytes data_;
    std::size_t base_ = 0;
    // The held packets, oldest first: the message that waits begins at the first.
    std::deque<Held> packets_;
    // Whether the first held packet follows a whole message with nothing lost between.
    bool isTrusted_ = true;
    // Where each measured message behind the first would end, with where it begins.
    std::multimap<std::size_t, std::size_t> candidates_;
};

}  // namespace vantelo::zezov
