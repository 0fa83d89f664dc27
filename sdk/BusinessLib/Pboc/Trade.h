#pragma once

#include "platform/core/Bytes.h"
#include "sdk/BusinessLib/Pboc/Status.h"

// The entry into the phone's kernel. A payment is three calls: the authorisation request, which ends with the card's
// first cryptogram; the PIN step, which enciphers track and PIN and leaves a pending record; and the host's answer,
// which completes the card's dialogue and closes the record.
namespace vantelo::businesslib::pboc {

enum class TradeKind { Load = 1, Payment, PaymentWithHeader, CashBalance, Records, ElementQuery };

// The first two bytes of a body.
namespace tradestep {
// Of a payment. Amount, date and time follow the first, as 12 BCD bytes; 20 bytes for the record the second; a result
// byte 00 and the issuer's data objects the third.
inline constexpr std::uint8_t kAuthorise[] = {0, 0}, kPinAndTrack[] = {0, 1}, kHostAnswer[] = {1, 0};
// Of the record operations.
inline constexpr std::uint8_t kReadRecord[] = {0, 0}, kLastIndex[] = {0, 1}, kClearRecord[] = {1, 0};
}  // namespace tradestep

struct TradeReply {
    Status result = kOk;
    Bytes answer;
    // Only for tradestep::kLastIndex.
    std::uint16_t recordIndex = 0;
};

// A step that the kind does not have does nothing and succeeds.
TradeReply pboc_trade(TradeKind kind, ByteView body);

TradeReply pboc_trade_accredit(ByteView amount, ByteView dateAndTime);
TradeReply pboc_trade_getpin(ByteView reference);
// In place of the PIN step: only the pending record.
Status pboc_trade_serialnum(ByteView reference);
TradeReply pboc_trade_back(ByteView issuerData);

TradeReply pboc_get_ec();
// An answer of at most three bytes has its length as the result.
TradeReply pboc_get_tag(ByteView list);

enum class RecordOperation { LastIndex = 7, Read, ClearPending };
// Record number 0 is the last record.
TradeReply pboc_operate_reversal(RecordOperation operation, std::uint16_t recordNumber = 0);

}  // namespace vantelo::businesslib::pboc
