#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::businesslib::pboc {

// What is kept of one chip payment, so that it can be reversed.
struct TradeRecord {
    static constexpr std::size_t kBytes = 256, kReferenceBytes = 20, kAmountBytes = 6, kDateAndTimeBytes = 6;

    enum Status : std::uint8_t { kCleared = 0x00, kCompleted = 0xF0, kReversalDue = 0xF3, kPending = 0xF7 };
    enum Flag : std::uint8_t { kNoFlag, kCardDeclined, kAwaitingHost };

    Status status = kCleared;
    Flag flag = kNoFlag;
    // The caller's own, given at the PIN step.
    Bytes reference = Bytes(kReferenceBytes);
    Bytes amount = Bytes(kAmountBytes);
    Bytes dateAndTime = Bytes(kDateAndTimeBytes);
    Bytes objects;

    bool needsReversal() const { return status == kPending || status == kReversalDue; }
    // From the flag to the time, as stored.
    Bytes summary() const { return concat(flag, reference, amount, dateAndTime); }

    Bytes encode() const;
    static std::optional<TradeRecord> decode(ByteView slot);
};

}  // namespace vantelo::businesslib::pboc
