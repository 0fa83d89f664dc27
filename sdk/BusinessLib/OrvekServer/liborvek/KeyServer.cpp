#include "sdk/BusinessLib/OrvekServer/liborvek/KeyServer.h"

#include <algorithm>
#include <array>

#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Mac.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/RandomBytes.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/CConvert.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kTmkCount = 10;
constexpr std::size_t kMaxSerialSize = 20;
constexpr std::size_t kMaxChallengeSize = 10;
constexpr std::size_t kMaxAuthRandomSize = 16;
constexpr std::size_t kMaxCryptogramSize = 20;
constexpr std::size_t kMaxPosRandomSize = 32;
constexpr std::size_t kCheckedCryptogramSize = 16;
constexpr int kMaxRandomCount = 127;

struct KeyServerState {
    bool isInitialised = false;
    Bytes rootMasterKey, rootAuthKey, rootAppKey, deployKey;
    std::array<Bytes, kTmkCount> tmks;
} server;

Bytes fullKey(Bytes key) {
    key.resize(kTripleDesKeySize);
    return key;
}

Bytes derive(const Bytes& key, ByteView factor) {
    return Diversify(fullKey(key), factor).value();
}

std::string encryptToHex(const Bytes& key, ByteView data) {
    return toHex(DES_Encrypt_ECB(fullKey(key), data, DesKind::Triple));
}

std::optional<Bytes> field(const Json& request, std::string_view key, std::size_t maxSize) {
    const auto hex = request.text(key);
    return hex && hex->size() <= 2 * maxSize ? c_convert_hex_to_u8(*hex) : std::nullopt;
}

std::optional<Bytes> serialOf(const Json& request) {
    return field(request, "device_sn", kMaxSerialSize);
}

void installTmks(std::string_view list) {
    for (Bytes& tmk : server.tmks) {
        const std::string_view segment = list.substr(0, list.find(';'));
        tmk = c_convert_hex_string_to_u8(segment.empty() ? std::string_view(host().tmkPlaceholder) : segment);
        list.remove_prefix(std::min(list.size(), segment.size() + 1));
    }
}

Answer refuseAuthentication() {
    BUSINESS_LOG("PARAM_ERROR\r\n");
    return answerWith({kStatusParameterError, "para err"});
}

Answer authenticateDevice(const Json& request, std::string_view cryptogramKey, std::size_t randomOffset) {
    const auto cryptogram = field(request, cryptogramKey, kMaxCryptogramSize), serial = serialOf(request);
    auto random = field(request, "random", kMaxAuthRandomSize);
    if (!cryptogram || cryptogram->size() < kCheckedCryptogramSize || !serial || !random) return refuseAuthentication();

    random->resize(kDesBlockSize);
    const Bytes challengeKey = derive(derive(server.rootAuthKey, *serial), *random);
    const Bytes proof = DES_Decrypt_ECB(challengeKey, *cryptogram, DesKind::Triple);
    if (!std::ranges::equal(ByteView(proof).subspan(randomOffset, kDesBlockSize), *random)) {
        BUSINESS_LOG("device active fail\r\n");
        return answerWith({kStatusCheckFailed, "device active fail"});
    }
    if (!server.isInitialised) return refuseAuthentication();
    BUSINESS_LOG("device active is OK \n");
    return answerWith({kStatusOk, "device active status from server"});
}

// False when no key can be drawn.
bool addWorkKey(Json& data, const WorkKeyKind& kind, bool isRequested, const Bytes& tmk) {
    Json wrapped, clear, checksum;
    if (isRequested) {
        const std::optional<Bytes> key = GetRamdom(kTripleDesKeySize);
        if (!key) return false;
        wrapped = encryptToHex(tmk, *key);
        clear = toHex(*key);
        checksum = toHex(keyCheckValue(*key).value());
    }
    data.add(kind.key("_data"), wrapped).add(kind.key("_string"), clear).add(kind.key("_checksum"), checksum);
    return true;
}

// A reader's three keys, each made from its root key by the given function.
template <class MakeKey>
Json readerKeys(MakeKey make) {
    return Json::object({{"auth_key", make(server.rootAuthKey)},
                         {"app_key", make(server.rootAppKey)},
                         {"master_key", make(server.rootMasterKey)}});
}

}  // namespace

int orvek_server_lib_init(std::string_view request) {
    if (server.isInitialised) return kStatusOk;
    BUSINESS_LOG("%s\n", orvek_server_lib_get_version().c_str());
    const Json keys = c_json_parse(request);
    const auto auth = keys.text("root_auth_key"), master = keys.text("root_master_key");
    const auto app = keys.text("root_app_key"), tmks = keys.text("root_tmk_key");
    if (!auth || !master || !app || !tmks) return kStatusParameterError;

    server.rootAuthKey = c_convert_hex_string_to_u8(*auth);
    server.rootMasterKey = c_convert_hex_string_to_u8(*master);
    server.rootAppKey = c_convert_hex_string_to_u8(*app);
    server.deployKey = c_convert_hex_string_to_u8(keys.text("deploy_key").value_or(""));
    installTmks(*tmks);
    server.isInitialised = true;
    return kStatusOk;
}

std::string orvek_server_lib_get_version() {
    return "libversion: 1.1.1, build:" __DATE__ ", " __TIME__;
}

Answer orvek_server_lib_get_random(std::string_view request) {
    constexpr char kMessage[] = "random number from server";
    const int count = c_json_parse(request).integer("random_num").value_or(0);
    if (!server.isInitialised || count <= 0 || count > kMaxRandomCount)
        return answerWith({kStatusParameterError, kMessage});
    const std::optional<Bytes> random = GetRamdom(count);
    if (!random) return answerWith({kStatusCheckFailed, kMessage});
    return answerWith({kStatusOk, kMessage, Json::object({{"random", toHex(*random)}})});
}

Answer orvek_server_lib_extern_auth(std::string_view request) {
    const Json fields = c_json_parse(request);
    const auto challenge = field(fields, "random", kMaxChallengeSize), serial = serialOf(fields);
    if (!server.isInitialised || !challenge || !serial) return refuseAuthentication();
    const std::string cryptogram = encryptToHex(derive(server.rootMasterKey, *serial), *challenge);
    return answerWith({kStatusOk, "extern auth from server ", Json::object({{"encrypted_data", cryptogram}})});
}

Answer orvek_server_lib_device_auth(std::string_view request) {
    return authenticateDevice(c_json_parse(request), "encrypt_data", 6);
}

Answer ex_orvek_server_lib_device_auth(std::string_view request) {
    return authenticateDevice(c_json_parse(request), "encrypted_data", 8);
}

Answer orvek_server_lib_update_Wkey(std::string_view request) {
    constexpr char kMessage[] = "download WK from server";
    const Json fields = c_json_parse(request);
    const auto serial = serialOf(fields);
    if (!server.isInitialised || !serial) return answerWith({kStatusParameterError, kMessage});

    const std::optional<std::uint8_t> drawn = GetRamdom();
    if (!drawn) return answerWith({kStatusCheckFailed, kMessage});
    const std::size_t index = *drawn % kTmkCount;
    const Bytes tmk = derive(server.tmks[index], *serial);
    BUSINESS_LOG("TMK:%s\n", kWithheld);
    Json data = Json::object({{"device_sn", fields["device_sn"]}, {"tmk_index", index}});
    for (const WorkKeyKind& kind : kWorkKeyKinds)
        if (!addWorkKey(data, kind, fields.integer(kind.key("_request")) == kind.tag, tmk))
            return answerWith({kStatusCheckFailed, kMessage});
    return answerWith({kStatusOk, kMessage, data});
}

Answer orvek_server_lib_create_keys(std::string_view request) {
    const Json fields = c_json_parse(request);
    const auto serial = serialOf(fields);
    if (!server.isInitialised || !serial) {
        const Json none = readerKeys([](const Bytes&) { return nullptr; }).add("tmkey", nullptr);
        return {server.isInitialised ? kStatusParameterError : kStatusCheckFailed, c_json_to_string(none)};
    }
    const bool wraps = !server.deployKey.empty() && fields.integer("is_encrypt") != 0;
    const auto keyWithCheckValue = [&](const Bytes& root) {
        const Bytes key = derive(root, *serial);
        return (wraps ? encryptToHex(server.deployKey, key) : toHex(key)) + toHex(keyCheckValue(key).value());
    };
    std::string tmks;
    for (const Bytes& tmk : server.tmks) tmks += keyWithCheckValue(tmk);
    return {kStatusOk, c_json_to_string(readerKeys(keyWithCheckValue).add("tmkey", tmks))};
}

Answer orvek_server_lib_update_Securekey(std::string_view request) {
    const Json fields = c_json_parse(request);
    const auto serial = serialOf(fields), random = field(fields, "pos_random", kMaxPosRandomSize);
    if (!server.isInitialised || !serial || !random)
        return {kStatusParameterError, c_json_to_string(readerKeys([](const Bytes&) { return ""; }))};
    const Bytes sessionKey = derive(host().transportKey, *random);
    const auto wrappedKey = [&](const Bytes& root) { return encryptToHex(sessionKey, derive(root, *serial)); };
    return {kStatusOk, c_json_to_string(readerKeys(wrappedKey))};
}

void resetKeyServer() {
    server = {};
}

}  // namespace vantelo::businesslib
