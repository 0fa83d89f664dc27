#include "sdk/BusinessLib/Server/ServerRequests.h"

#include "sdk/BusinessLib/ConnectGlue.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/Server/ServerFrame.h"
#include "sdk/BusinessLib/Server/ServerState.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kMaxSerialLength = 30;
constexpr std::size_t kMaxRandomSize = 24;
constexpr std::size_t kMinRandomLength = 8;
constexpr std::size_t kMaxCryptogramSize = 256;

Json dataOf(const char* parser, std::string_view reply) {
    return required(parseFor(parser, reply), "data");
}

}  // namespace

Json parseFor(const char* function, std::string_view text) {
    Json json = c_json_parse(text);
    if (!json) BUSINESS_LOG("c_json_parse_%s == NULL\n", function);
    return json;
}

Json required(const Json& object, const char* key) {
    if (object && !object[key]) BUSINESS_LOG("%s == NULL\n", key);
    return object[key];
}

std::optional<std::string> requiredText(const Json& object, const char* key, std::size_t maxLength) {
    const auto text = required(object, key).text();
    return text && text->size() <= maxLength ? text : std::nullopt;
}

std::optional<Bytes> requiredBytes(const Json& object, const char* key, std::size_t maxSize) {
    const auto hex = requiredText(object, key, 2 * maxSize);
    return hex ? fromHex(*hex) : std::nullopt;
}

std::optional<Bytes> server_login(std::string_view input) {
    const Json request = parseFor(__func__, input);
    const auto account = requiredText(request, "account", kMaxAccountLength);
    if (!account || !required(request, "password")) return std::nullopt;
    serverState().gaccount_buf = serverState().gConsume.account = *account;
    return businesslib_sendto_server(ServerCommand::Login, input);
}

std::optional<std::string> server_parse_login(std::string_view reply) {
    const Json answer = parseFor(__func__, reply);
    if (!required(answer, "status") || !required(answer, "msg") || !required(answer, "data")) return std::nullopt;
    for (const Json& reader : answer["data"].items()) {
        const auto serial = requiredText(reader, "sn");
        if (!serial) return std::nullopt;
        BUSINESS_LOG("sn = %s\n", serial->c_str());
    }
    return std::string(reply);
}

std::optional<Bytes> server_get_random(std::string_view input) {
    const auto serial = requiredText(parseFor(__func__, input), "device_sn", kMaxSerialLength);
    if (!serial) return std::nullopt;
    serverState().devicesn_buf_g = *serial;
    return businesslib_sendto_server(ServerCommand::Random, input);
}

std::optional<Bytes> server_parse_random(std::string_view reply) {
    auto random = requiredBytes(dataOf(__func__, reply), "random", kMaxRandomSize);
    if (random) serverState().server_random_buf = *random;
    return random;
}

std::optional<Bytes> server_external_auth(std::string_view random) {
    if (random.size() < kMinRandomLength) return std::nullopt;
    const Json request = Json::object({{"random", random}, {"device_sn", serverState().devicesn_buf_g}});
    return businesslib_sendto_server(ServerCommand::ExternalAuth, c_json_to_string(request));
}

std::optional<Bytes> server_parse_external_auth(std::string_view reply) {
    return requiredBytes(dataOf(__func__, reply), "encrypted_data", kMaxCryptogramSize);
}

std::optional<Bytes> server_device_auth(std::string_view input) {
    const Json answer = parseFor(__func__, input);
    const auto cryptogram = answer.text("encrypt_data");
    if (!cryptogram || !answer["status"]) BUSINESS_LOG("msg / status err\n");
    if (!cryptogram) return std::nullopt;
    const Json request = Json::object({{"encrypted_data", *cryptogram},
                                       {"account", serverState().gConsume.account},
                                       {"device_sn", serverState().devicesn_buf_g}});
    return businesslib_sendto_server(ServerCommand::DeviceAuth, c_json_to_string(request));
}

std::optional<std::string> server_parse_device_auth(std::string_view reply) {
    const Json answer = parseFor(__func__, reply);
    if (const auto status = answer.text("status"), message = answer.text("msg"); status && message)
        BUSINESS_LOG("status = %s, msg = %s\n", status->c_str(), message->c_str());
    else
        BUSINESS_LOG("msg / status err\n");
    return std::string(reply);
}

std::optional<Bytes> server_update_key_online(std::string_view input) {
    const Json request = parseFor(__func__, input);
    if (!request) return std::nullopt;
    BUSINESS_LOG("device_sn = %s\n", c_json_to_string(request["device_sn"]).c_str());
    // The reader's requests for keys are its cryptograms: only how long they are.
    for (const char* key : {"pin_key_request", "mac_key_request", "encrypt_key_request"})
        BUSINESS_LOG("%s: %zu characters\n", key, c_json_to_string(request[key]).size());
    return businesslib_sendto_server(ServerCommand::UpdateKeys, input);
}

std::optional<Bytes> server_parse_update_key_online(std::string_view reply) {
    const Json keys = dataOf(__func__, reply);
    return keys.isObject() ? workKeyCommandBody(keys, 0) : std::nullopt;
}

}  // namespace vantelo::businesslib
