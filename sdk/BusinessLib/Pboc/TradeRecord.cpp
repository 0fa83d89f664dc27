#include "sdk/BusinessLib/Pboc/TradeRecord.h"

#include "platform/core/ByteReader.h"

namespace vantelo::businesslib::pboc {

Bytes TradeRecord::encode() const {
    return resized(concat(status, summary(), objects.size(), objects), kBytes);
}

std::optional<TradeRecord> TradeRecord::decode(ByteView slot) {
    ByteReader in(slot);
    const TradeRecord record{.status = Status{in.u8()},
                             .flag = Flag{in.u8()},
                             .reference = in.bytes(kReferenceBytes),
                             .amount = in.bytes(kAmountBytes),
                             .dateAndTime = in.bytes(kDateAndTimeBytes),
                             .objects = in.bytes(in.u8())};
    return in.ok() ? std::optional(record) : std::nullopt;
}

}  // namespace vantelo::businesslib::pboc
