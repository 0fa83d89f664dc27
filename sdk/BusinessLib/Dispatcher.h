#pragma once

#include "sdk/BusinessLib/Result.h"
#include "sdk/BusinessLib/State.h"

// The lower layer's entry points. It does no I/O: each call says what is to be sent or answered.
namespace vantelo::businesslib {

struct Output {
    // MSG_TYPE_SEND_MPOS or MSG_TYPE_SEND_SERVER with a frame, or the message type of an answer with its JSON text.
    int o_msgtype = MSG_TYPE_NONE;
    Bytes bytes;
    // For a frame that a reply leads to: the request that it continues, if that need not be the latest one.
    std::optional<int> continues;
};

// 0, or ERROR_BUSINESSLIB_INIT, after which there is no work mode.
int businesslib_init(std::string_view initJson);
// Fails with ERROR_BUSINESSLIB_REQUEST.
Result<Output> businesslib_request(int messageType, std::string_view params);
// Fails with ERROR_BUSINESSLIB_RECV_MPOS.
Result<Output> businesslib_recv_mpos(ByteView frame);
// Fails with ERROR_BUSINESSLIB_RECV_SERVER.
Result<Output> businesslib_recv_server(ByteView frame);

}  // namespace vantelo::businesslib
