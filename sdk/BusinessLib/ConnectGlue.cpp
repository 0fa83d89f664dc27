#include "sdk/BusinessLib/ConnectGlue.h"

#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/KeyServer.h"
#include "sdk/BusinessLib/ReaderCommands.h"
#include "sdk/BusinessLib/State.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kMaxSerialLength = 29;
constexpr std::size_t kMaxAuthRandomSize = 32;
constexpr std::size_t kMaxKeyFieldSize = 40;
constexpr std::uint8_t kNoTmkIndex = 0xFF;

Bytes workKeyField(const Json& keys, const WorkKeyKind& kind, std::string_view suffix) {
    return keys.bytes(kind.key(suffix)).value_or(Bytes());
}

}  // namespace

std::optional<Bytes> workKeyCommandBody(const Json& keys, std::uint8_t defaultTmkIndex) {
    Bytes entries;
    std::uint8_t count = 0;
    for (const WorkKeyKind& kind : kWorkKeyKinds) {
        const Bytes wrapped = workKeyField(keys, kind, "_data"), checksum = workKeyField(keys, kind, "_checksum");
        if (std::max(wrapped.size(), checksum.size()) > kMaxKeyFieldSize) return std::nullopt;
        if (!wrapped.empty()) {
            append(entries, concat(kind.tag, bigEndian(wrapped.size(), 1), wrapped));
            ++count;
        }
        append(entries, checksum);
    }
    return concat(0x00, bigEndian(keys.integer("tmk_index").value_or(defaultTmkIndex), 1), count, entries);
}

void change_server_lib_init() {
    orvek_server_lib_init(c_json_to_string(Json::object({{"root_auth_key", toHex(host().rootAuthKey)},
                                                         {"root_master_key", toHex(host().rootMasterKey)},
                                                         {"root_app_key", toHex(host().rootAppKey)},
                                                         {"root_tmk_key", host().rootTmkKeys},
                                                         {"deploy_key", toHex(host().deployKey)}})));
}

std::string change_server_lib_device_info(const ReaderReply& reply) {
    std::string answer = mpos_parse_device_info(reply);
    if (const auto serial = c_json_parse(answer).text("device_sn")) {
        state().gdevicesn_buf = *serial;
        BUSINESS_LOG("device_sn = %s\n", serial->c_str());
    }
    return answer;
}

bool drawAuthRandom(std::string_view params) {
    const Json request = c_json_parse(params);
    if (!request) BUSINESS_LOG("c_json_parse_change_server_lib_get_random == NULL\n");
    const auto serial = request.text("device_sn");
    if (!serial || serial->size() > kMaxSerialLength) return false;
    state().gdevicesn_buf = *serial;

    const Json count = Json::object({{"random_num", request.integer("random_num").value_or(0)}});
    const auto random =
        c_json_parse(orvek_server_lib_get_random(c_json_to_string(count)).value)["data"].bytes("random");
    if (!random || random->size() > kMaxAuthRandomSize) return false;
    state().grandom_buf = *random;
    // A challenge beside its cryptogram would give away what the reader's key makes of it.
    BUSINESS_LOG("device_sn = %s, random: %zu bytes\n", serial->c_str(), random->size());
    return true;
}

std::optional<Bytes> change_server_lib_get_random(std::string_view params) {
    if (!drawAuthRandom(params)) return std::nullopt;
    auto frame = mpos_device_auth(state().grandom_buf);
    if (!frame) BUSINESS_LOG("mpos_device_auth failed\n");
    return frame;
}

std::optional<std::string> change_server_lib_device_auth(std::string_view parsedReply) {
    const Json reply = c_json_parse(parsedReply);
    if (!reply) return std::nullopt;
    BUSINESS_LOG("status = %s, encrypt_data: %zu characters\n", reply.text("status").value_or("").c_str(),
                 reply.text("encrypt_data").value_or("").size());
    // A reader that refuses sends no cryptogram, and its own status says why.
    if (const std::string status = reply.text("status").value_or("00"); status != "00") return statusAnswer(status);
    const Json request = Json::object({{"encrypt_data", reply["encrypt_data"]},
                                       {"random", toHex(state().grandom_buf)},
                                       {"device_sn", state().gdevicesn_buf}});
    return statusAnswer(statusText(orvek_server_lib_device_auth(c_json_to_string(request)).code));
}

Json fetchWorkKeys(std::string_view params) {
    Json keys = c_json_parse(orvek_server_lib_update_Wkey(params).value)["data"];
    if (!keys.isObject()) {
        BUSINESS_LOG("c_json_parse_server_lib_update_Wkey == NULL\n");
        return {};
    }
    for (const auto& [kind, kept] : {std::pair{kPinKey, &state().pin_key_string},
                                     {kMacKey, &state().mac_key_string},
                                     {kDataKey, &state().encrypt_key_string}}) {
        wipe(*kept);
        *kept = workKeyField(keys, kind, "_string");
        BUSINESS_LOG("%s = %s\n", kind.key("_string").c_str(), kWithheld);
    }
    return keys;
}

std::optional<Bytes> change_server_lib_update_Wkey(std::string_view params) {
    const Json keys = fetchWorkKeys(params);
    if (const auto body = keys ? workKeyCommandBody(keys, kNoTmkIndex) : std::nullopt) return mpos_sync_workkey(*body);
    BUSINESS_LOG("mpos_sync_workkey failed\n");
    return std::nullopt;
}

}  // namespace vantelo::businesslib
