#include "sdk/BusinessLib/IcCommunication.h"

#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/ReaderFrame.h"

namespace vantelo::businesslib {

Bytes mpos_ex_ic_communication(ByteView body) {
    return businesslib_sendto_mpos(Command::IcCommunication, body);
}

Result<> mpos_ex_parse_ic_communication(ByteView frame) {
    const ReaderReply reply = businesslib_recvfrom_mpos(frame);
    if (!reply.isSound()) return {kUnsoundIcReply};
    if (!reply.ok() || reply.command != Command::IcCommunication) return {kRefusedIcReply};
    return {.value = reply.data};
}

std::optional<Bytes> BTSendRecv(ByteView frame) {
    // A copy, because the host may replace its exchange while this one waits.
    const auto exchange = host().exchangeWithReader;
    return exchange ? exchange(frame) : std::nullopt;
}

}  // namespace vantelo::businesslib
