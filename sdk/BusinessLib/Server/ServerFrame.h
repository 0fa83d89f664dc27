#pragma once

#include "platform/core/Bytes.h"

// The payment server's frame: "MPOS", class, cmd, the payload's length in two bytes, the payload and its XOR.
namespace vantelo::businesslib {

// The class in the high byte, the cmd in the low. Those that need no code of their own are in CommonRequests.cpp.
enum class ServerCommand : std::uint16_t {
    Login = 0x0101,
    DeviceAuth = 0x0201,
    Random = 0x0202,
    ExternalAuth = 0x0203,
    UpdateKeys = 0x0204,
    PlatformNumber = 0x0301,
    Consume = 0x0302,
    Signature = 0x0305,
    ReturnIcData = 0x0306,
    ConsumeDecoded = 0x0307,
};

inline constexpr std::size_t kServerFrameOverhead = 9;

enum ServerFrameCheck { kServerFrameOk = 0, kBadMagic = 48, kBadLrc = 49 };

struct ServerReply {
    ServerFrameCheck check = kServerFrameOk;
    ServerCommand command{};
    std::string payload;

    bool ok() const { return check == kServerFrameOk; }
};

// Nothing for a payload that would take the frame beyond 65535 bytes.
std::optional<Bytes> businesslib_sendto_server(ServerCommand command, std::string_view payload);
// A frame that is cut short has a bad check byte.
ServerReply businesslib_recvfrom_server(ByteView frame);
// The size of the frame that a stream begins with, once that can be told. What is no frame ends with the stream.
std::optional<std::size_t> serverFrameSize(ByteView stream);

}  // namespace vantelo::businesslib
