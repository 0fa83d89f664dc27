#include "sdk/BusinessLib/ExtendedGlue.h"

#include "sdk/BusinessLib/ConnectGlue.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/KeyServer.h"
#include "sdk/BusinessLib/ReaderCommands.h"
#include "sdk/BusinessLib/State.h"

namespace vantelo::businesslib {
namespace {

std::string aboutReader(std::string_view key, std::string_view random) {
    return c_json_to_string(Json::object({{"device_sn", state().gdevicesn_buf}, {key, random}}));
}

}  // namespace

bool ex_change_server_lib_get_random(std::string_view params) {
    return drawAuthRandom(params);
}

std::optional<std::string> ex_change_server_lib_device_auth(ByteView cryptogram) {
    if (cryptogram.empty()) return std::nullopt;
    const Json request = Json::object({{"encrypted_data", toHex(cryptogram)},
                                       {"random", toHex(state().grandom_buf)},
                                       {"device_sn", state().gdevicesn_buf}});
    return statusAnswer(statusText(ex_orvek_server_lib_device_auth(c_json_to_string(request)).code));
}

std::optional<Bytes> ex_change_server_lib_external_auth(std::string_view random) {
    if (random.empty()) return std::nullopt;
    const Answer answer = orvek_server_lib_extern_auth(aboutReader("random", random));
    return c_json_parse(answer.value)["data"].bytes("encrypted_data");
}

std::optional<std::string> ex_change_server_lib_update_secure_Key(std::string_view random) {
    if (random.empty()) return std::nullopt;
    return orvek_server_lib_update_Securekey(aboutReader("pos_random", random)).value;
}

bool ex_change_server_lib_update_Wkey(std::string_view params) {
    return static_cast<bool>(fetchWorkKeys(params));
}

std::optional<Bytes> change_server_lib_external_auth(std::string_view params) {
    const std::string random = c_json_parse(params).text("random").value_or("");
    if (const auto proof = ex_change_server_lib_external_auth(random)) return mpos_external_auth(*proof);
    BUSINESS_LOG("mpos_external_auth failed.\n");
    return std::nullopt;
}

}  // namespace vantelo::businesslib
