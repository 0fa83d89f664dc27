#include "sdk/BusinessLib/OrvekServer/liborvek/ProtocolMs.h"

#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"

namespace vantelo::businesslib {

std::optional<MsFrame> protocol_ms_create_frame(ServerCommand command, std::string_view text) {
    const auto frame = businesslib_sendto_server(command, text);
    if (!frame) return std::nullopt;
    return MsFrame{command, std::string(text), frame->back(), *frame};
}

std::optional<MsFrame> protocol_ms_parse_frame(ByteView bytes) {
    const ServerReply reply = businesslib_recvfrom_server(bytes);
    if (reply.payload.empty() || bytes.size() != reply.payload.size() + kServerFrameOverhead) return std::nullopt;
    return MsFrame{reply.command, reply.payload, bytes.back(), toBytes(bytes)};
}

std::optional<std::string> protocol_ms_parse_response(ByteView bytes, ServerCommand command) {
    const auto record = protocol_ms_parse_frame(bytes);
    return record && record->command == command ? std::optional(record->payload) : std::nullopt;
}

std::optional<MsFrame> protocol_ms_create_response(const Response& response, ServerCommand command) {
    auto record = protocol_ms_create_frame(command, orvek_server_lib_response_to_string(response));
    // The header alone: the data can hold keys.
    if (record) BUSINESS_LOG("response:%s\n", toHex(ByteView(record->frame).first(kServerFrameOverhead - 1)).c_str());
    return record;
}

std::optional<MsFrame> protocol_ms_trade_trace_number_request() {
    return protocol_ms_create_frame(ServerCommand::PlatformNumber, {});
}

// Written as JSON, so that a quote in the account or the password cannot add members of its own.
std::optional<MsFrame> protocol_ms_user_login_request(std::string_view account, std::string_view password) {
    return protocol_ms_create_frame(ServerCommand::Login,
                                    c_json_to_string(Json::object({{"account", account}, {"password", password}})));
}

std::optional<MsFrame> protocol_ms_trade_magcard_trade_request(const MagcardTrade& trade) {
    const Json request = Json::object({{"account", trade.account},
                                       {"device_sn", trade.deviceSerial},
                                       {"card_tag", trade.cardTag},
                                       {"pan", trade.pan},
                                       {"track", trade.track},
                                       {"pin", trade.pin},
                                       {"currency", trade.currency},
                                       {"amount", trade.amount},
                                       {"coordinate", trade.coordinate},
                                       {"remarks", trade.remarks},
                                       {"trade_type", trade.tradeType},
                                       {"product", trade.product}});
    return protocol_ms_create_frame(ServerCommand::Consume, c_json_to_string(request));
}

}  // namespace vantelo::businesslib
