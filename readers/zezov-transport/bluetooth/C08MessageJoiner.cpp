#include "readers/zezov-transport/bluetooth/C08MessageJoiner.h"

#include <algorithm>

#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/FrameFields.h"
#include "readers/zezov-transport/bluetooth/Packets.h"

namespace vantelo::zezov {
namespace {

// Command, 00 and a two-byte length.
constexpr std::size_t kLongestHeader = 4;

}  // namespace

void C08MessageJoiner::take(ByteView packet, int subProtocolVersion) {
    const ByteView data = packet.subspan(2, packet.size() - 3);
    // A packet without data begins no message and adds nothing to one.
    if (data.empty()) return;
    const std::size_t before = end();
    append(data_, data);
    packets_.push_back({before});
    // Only the starts within a header's length of the old end can have had their length come with this packet.
    for (auto held = packets_.rbegin(); held != packets_.rend() && held->start + kLongestHeader > before; ++held)
        if (!held->end) measure(*held, subProtocolVersion);
    candidates_.erase(candidates_.begin(), candidates_.lower_bound(end()));
    settle();
}

void C08MessageJoiner::lose() {
    dropBefore(end());
    isTrusted_ = false;
}

void C08MessageJoiner::clear() {
    dropBefore(end());
    isTrusted_ = true;
}

ByteView C08MessageJoiner::between(std::size_t from, std::size_t to) const {
    return ByteView(data_).subspan(from - base_, to - from);
}

bool C08MessageJoiner::endsAPacket(std::size_t at) const {
    return at == end() || std::ranges::binary_search(packets_, at, {}, &Held::start);
}

void C08MessageJoiner::measure(Held& held, int subProtocolVersion) {
    const ByteView message = between(held.start, end());
    const DataRange data = dataRangeOfC08(message, subProtocolVersion);
    if (message.size() < data.start) return;
    held.end = held.start + data.frameSize();
    if (held.start != packets_.front().start) candidates_.emplace(held.end, held.start);
}

void C08MessageJoiner::settle() {
    while (!packets_.empty()) {
        const Held first = packets_.front();
        if (!first.end || first.end > end()) break;
        if (endsWithCrc8(between(first.start, first.end)) && (isTrusted_ || endsAPacket(first.end))) {
            deliverFirst(first.end);
        } else {
            dropBefore(first.start + 1);
            isTrusted_ = false;
        }
    }
    if (!isTrusted_) takeCandidateEndingHere();
}

// The start that waits was found by trying; the earliest message behind it that is sound and ends with the packet
// just come shows it false.
void C08MessageJoiner::takeCandidateEndingHere() {
    if (packets_.empty()) return;
    const auto [from, to] = candidates_.equal_range(end());
    std::optional<std::size_t> earliest;
    for (auto candidate = from; candidate != to; ++candidate) {
        const std::size_t start = candidate->second;
        if (start > packets_.front().start && start < earliest.value_or(SIZE_MAX) &&
            endsWithCrc8(between(start, end())))
            earliest = start;
    }
    if (!earliest) return;
    dropBefore(*earliest);
    deliverFirst(end());
}

void C08MessageJoiner::deliverFirst(std::size_t messageEnd) {
    const std::size_t start = packets_.front().start;
    const std::size_t packetEnd = packets_.size() > 1 ? packets_[1].start : end();
    const bool isOnePacket = messageEnd <= packetEnd;
    const Bytes bytes = isOnePacket ? c08DataPacket(between(start, packetEnd)) : toBytes(between(start, messageEnd));
    dropBefore(messageEnd);
    isTrusted_ = true;
    deliver_(bytes, isOnePacket);
}

void C08MessageJoiner::dropBefore(std::size_t at) {
    while (!packets_.empty() && packets_.front().start < at) packets_.pop_front();
    const std::size_t front = packets_.empty() ? end() : packets_.front().start;
    // The data are moved only once most of them are behind, so that each byte is moved a bounded number of times.
    if (2 * (front - base_) >= data_.size()) {
        data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(front - base_));
        base_ = front;
    }
}

}  // namespace vantelo::zezov
