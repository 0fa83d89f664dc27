#include "readers/aldun/protocol/Reply.h"

namespace vantelo::aldun {

std::optional<Op> Reply::opOf(ByteView frame) {
    if (frame.size() < kMinSize) return std::nullopt;
    return static_cast<Op>(frame[kClassPosition] << 8 | frame[kCodePosition]);
}

Reply::Reply(ByteView frame, const ReplyContext& context, RetData& record)
    : ByteReader(frame.first(frame.size() - 1)),
      frame(frame),
      context(context),
      record(record),
      op(opOf(frame).value()),
      status(frame[kStatusPosition]) {
    clearRecord();
    skip(kLengthPosition);
    dataLength = u16();
}

std::size_t Reply::minus(std::size_t count, std::size_t part) {
    if (count >= part) return count - part;
    fail();
    return 0;
}

void Reply::clearRecord() {
    record = {};
    put(record.readbuf, frame);
    record.command = frame[kCodePosition] << 8 | frame[kClassPosition];
    record.status = status;
}

}  // namespace vantelo::aldun
