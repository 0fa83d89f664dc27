#include "sdk/BusinessLib/GasCard/GasCard.h"

#include "sdk/BusinessLib/FirmwareTransfer.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Mac.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kMaxAuthBodySize = 36;
constexpr std::size_t kMaxBodySize = 1024;
constexpr std::size_t kTskTrailerSize = 4;

std::optional<Bytes> frameOf(Command command, const std::optional<Bytes>& body, std::size_t maxSize = kMaxBodySize) {
    if (!body || body->size() > maxSize) return std::nullopt;
    return businesslib_sendto_mpos(command, *body);
}

}  // namespace

std::optional<Bytes> xlcard_external_auth(std::string_view params) {
    return frameOf(Command::ExternalAuth, c_json_parse(params).bytes("encrypt_data"), kMaxAuthBodySize);
}

std::optional<Bytes> xlcard_device_auth(std::string_view params) {
    const auto random = c_json_parse(params).bytes("random");
    return random ? frameOf(Command::DeviceAuth, concat(0x01, *random), kMaxAuthBodySize) : std::nullopt;
}

std::optional<Bytes> xlcard_get_tsk(std::string_view params) {
    const auto key = c_json_parse(params).bytes("pub_key");
    return key ? frameOf(Command::GetTsk, concat(bigEndian(key->size(), 2), *key)) : std::nullopt;
}

std::optional<Bytes> xlcard_sync_auth_key(std::string_view params) {
    const Json request = c_json_parse(params);
    const auto key = request.bytes("key"), mac = request.bytes("mac");
    return key && mac ? frameOf(Command::LoadAuthKey, concat(*key, *mac)) : std::nullopt;
}

std::optional<Bytes> xlcard_get_random(std::string_view params) {
    const auto count = c_json_parse(params).integer("num");
    return count ? frameOf(Command::Random, bigEndian(*count, 1)) : std::nullopt;
}

std::optional<Bytes> xlcard_read_gas_card(std::string_view params) {
    return frameOf(Command::ReadGasCard, c_json_parse(params).bytes("data"));
}

std::optional<Bytes> xlcard_write_gas_card(std::string_view params) {
    return frameOf(Command::WriteGasCard, c_json_parse(params).bytes("data"));
}

std::optional<Bytes> xlcard_verify_gas_card(std::string_view params) {
    return frameOf(Command::VerifyGasCard, c_json_parse(params).bytes("data"));
}

std::string xlcard_parse_get_tsk(const ReaderReply& reply) {
    return dataAnswer(reply, "encrypt_tsk", kTskTrailerSize);
}

std::string xlcard_parse_read_gas_card(const ReaderReply& reply) {
    return dataAnswer(reply, "data");
}

std::string xlcard_update_schedule() {
    return c_json_to_string(Json::object({{"schedule", firmwareProgress()}}));
}

int xlcard_init() {
    BUSINESS_LOG("Enter xlcard_init .\n");
    return 0;
}

std::string xlcard_debug() {
    return R"({"num":8})";
}

std::optional<Bytes> diversify_key(ByteView data, ByteView key) {
    return data.size() == kDesBlockSize ? Diversify(key, data) : std::nullopt;
}

std::optional<Bytes> get_mac(ByteView iv, ByteView key, ByteView data) {
    return GetMac(iv, key, data);
}

}  // namespace vantelo::businesslib
