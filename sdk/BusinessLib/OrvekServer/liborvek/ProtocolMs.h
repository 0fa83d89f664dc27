#pragma once

#include "sdk/BusinessLib/OrvekServer/liborvek/Response.h"
#include "sdk/BusinessLib/Server/ServerFrame.h"

// The payment server's frames as records, for either end of the connection. A builder gives nothing only for a
// payload that no frame can hold.
namespace vantelo::businesslib {

struct MsFrame {
    ServerCommand command{};
    std::string payload;
    std::uint8_t lrc = 0;
    // As it goes over the wire.
    Bytes frame;

    bool operator==(const MsFrame&) const = default;
};

struct MagcardTrade {
    std::string account, deviceSerial;
    int cardTag = 0;
    std::string pan, track, pin, currency, coordinate;
    double amount = 0;
    std::string remarks;
    int tradeType = 0;
    std::string product;
};

std::optional<MsFrame> protocol_ms_create_frame(ServerCommand command, std::string_view text);
// The bytes must be exactly one frame, and its payload not empty.
std::optional<MsFrame> protocol_ms_parse_frame(ByteView bytes);
// The payload, if the frame is of that command.
std::optional<std::string> protocol_ms_parse_response(ByteView bytes, ServerCommand command);
std::optional<MsFrame> protocol_ms_create_response(const Response& response, ServerCommand command);

std::optional<MsFrame> protocol_ms_trade_trace_number_request();
std::optional<MsFrame> protocol_ms_user_login_request(std::string_view account, std::string_view password);
std::optional<MsFrame> protocol_ms_trade_magcard_trade_request(const MagcardTrade& trade);

}  // namespace vantelo::businesslib
