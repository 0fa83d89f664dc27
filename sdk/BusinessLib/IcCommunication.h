#pragma once

#include "sdk/BusinessLib/Result.h"

// The reader's command D5 05, which passes one APDU to the card and brings back its answer.
namespace vantelo::businesslib {

inline constexpr int kUnsoundIcReply = -2, kRefusedIcReply = -3;

Bytes mpos_ex_ic_communication(ByteView body);
// The card's data and status word.
Result<> mpos_ex_parse_ic_communication(ByteView frame);

// Sends the frame and waits for the reader's reply, by way of the host. Nothing when none comes.
std::optional<Bytes> BTSendRecv(ByteView frame);
inline constexpr auto pboc_send_recv = BTSendRecv;

}  // namespace vantelo::businesslib
