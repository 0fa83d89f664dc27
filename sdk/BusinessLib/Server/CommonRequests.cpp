#include <algorithm>

#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/Routes.h"
#include "sdk/BusinessLib/Server/ServerRequests.h"
#include "sdk/BusinessLib/Server/ServerState.h"

// The requests that every work mode sends, and whose replies reach the host as they are.
namespace vantelo::businesslib {
namespace {

using Payload = std::optional<std::string>;

Payload asIs(const char*, std::string_view input) {
    return std::string(input);
}

Payload withAccount(const char* name, std::string_view input) {
    Json request = c_json_parse(input);
    if (request.isObject()) return c_json_to_string(request.set("account", serverState().gaccount_buf));
    BUSINESS_LOG("%s input Error...\n", name);
    return std::nullopt;
}

Payload accountAlone(const char* name, std::string_view) {
    return withAccount(name, "{}");
}

// The account and the named numbers of the input, -1 standing for one that is absent.
Payload numbers(const char* name, std::string_view input, const std::string& account,
                std::initializer_list<const char*> keys) {
    const Json given = c_json_parse(input);
    if (!given) {
        BUSINESS_LOG("%s_input Error...\n", name);
        return std::nullopt;
    }
    Json request = Json::object({{"account", account}});
    for (const char* key : keys) request.add(key, given.number(key).value_or(-1));
    return c_json_to_string(request);
}

Payload messageInfo(const char* name, std::string_view input) {
    return numbers(name, input, serverState().gConsume.account, {"system_type"});
}

Payload messageList(const char* name, std::string_view input) {
    return numbers(name, input, serverState().gConsume.account, {"message_pos", "message_size"});
}

Payload messageId(const char* name, std::string_view input) {
    return numbers(name, input, serverState().gConsume.account, {"message_id"});
}

Payload versions(const char* name, std::string_view input) {
    return numbers(name, input, serverState().gaccount_buf, {"system_type", "app_version"});
}

struct CommonRequest {
    int messageType;
    std::uint8_t serverClass, cmd;
    const char* name = "server_send_request";
    Payload (*payloadOf)(const char* name, std::string_view input) = asIs;

    ServerCommand command() const { return static_cast<ServerCommand>(serverClass << 8 | cmd); }
};

constexpr CommonRequest kCommonRequests[] = {
    {MSG_TYPE_REGISTER, 1, 2, "server_register"},
    {MSG_TYPE_FIND_PASSWORD, 1, 3, "server_find_password"},
    {MSG_TYPE_VERIFY_CODE, 1, 4, "server_verify_code"},
    {MSG_TYPE_RECORD_LIST, 3, 3, "server_get_record_list"},
    {MSG_TYPE_RECORD_DETAIL, 3, 4, "server_get_record_detail"},
    {MSG_TYPE_MSG_INFO, 4, 1, "server_get_msg_info", messageInfo},
    {MSG_TYPE_MSG_LIST, 4, 2, "server_get_msg_list", messageList},
    {MSG_TYPE_MSG_MARK_READ, 4, 3, "server_msg_markasread", messageId},
    {MSG_TYPE_UPDATE_STATUS, 5, 1, "server_get_update_status", versions},
    {MSG_TYPE_SERVER_UPDATE_FIRMWARE, 5, 2, "server_update_firmware"},
    {MSG_TYPE_COMMODITY_ADD, 6, 1, "server_commodity_add", withAccount},
    {MSG_TYPE_COMMODITY_DELETE, 6, 2, "server_commodity_delete", withAccount},
    {MSG_TYPE_COMMODITY_MODIFY, 6, 3, "server_commodity_modify", withAccount},
    {MSG_TYPE_COMMODITY_SEARCH, 6, 4, "server_commodity_search", withAccount},
    {MSG_TYPE_COMMODITY_GET_ALL, 6, 5, "server_commodity_get_all", accountAlone},
    {MSG_TYPE_COMMODITY_INFO, 6, 6, "server_commodity_info", withAccount},
    {MSG_TYPE_UPLOAD, 7, 1},
    {MSG_TYPE_UPLOAD_FINISH, 7, 2},
    {MSG_TYPE_DOWNLOAD_REQUEST, 7, 3},
    {MSG_TYPE_DOWNLOAD, 7, 4},
    {0x301D, 1, 6},
    {0x301E, 1, 7},
    {0x301F, 7, 5},
    {0x3020, 9, 1},
    {0x3021, 9, 2},
    {0x3022, 1, 5},
    {0x3023, 1, 8},
    {0x3024, 2, 5},
    {0x3025, 2, 6},
    {0x3026, 2, 7},
    {0x3027, 2, 8},
};

// Its other replies are reported under their cmd.
constexpr int kOpenClass = 9;

std::optional<Bytes> frameFor(int messageType, std::string_view input, const char* nameWithAccount = nullptr) {
    const auto row = std::ranges::find(kCommonRequests, messageType, &CommonRequest::messageType);
    if (row == std::end(kCommonRequests)) return std::nullopt;
    const Payload payload = nameWithAccount ? withAccount(nameWithAccount, input) : row->payloadOf(row->name, input);
    return payload ? businesslib_sendto_server(row->command(), *payload) : std::nullopt;
}

}  // namespace

Handled businesslib_req_server_common(int messageType, std::string_view params) {
    return toServer(messageType == MSG_TYPE_LOGIN ? server_login(params) : frameFor(messageType, params));
}

Handled businesslib_recv_server_common(const ServerReply& reply) {
    const auto row = std::ranges::find(kCommonRequests, reply.command, &CommonRequest::command);
    if (row != std::end(kCommonRequests)) return toHost(row->messageType, reply.payload);
    const int command = static_cast<int>(reply.command);
    return command >> 8 == kOpenClass ? toHost(command & 0xFF, reply.payload) : std::nullopt;
}

std::optional<Bytes> server_upload(std::string_view input) {
    return frameFor(MSG_TYPE_UPLOAD, input, __func__);
}

std::optional<Bytes> server_upload_finish(std::string_view input) {
    return frameFor(MSG_TYPE_UPLOAD_FINISH, input, __func__);
}

std::optional<Bytes> server_download_request(std::string_view input) {
    return frameFor(MSG_TYPE_DOWNLOAD_REQUEST, input, __func__);
}

std::optional<Bytes> server_download(std::string_view input) {
    return frameFor(MSG_TYPE_DOWNLOAD, input, __func__);
}

}  // namespace vantelo::businesslib
