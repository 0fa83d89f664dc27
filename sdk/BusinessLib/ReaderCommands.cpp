#include "sdk/BusinessLib/ReaderCommands.h"

#include <algorithm>

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/State.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kMaxAuthRandomSize = 19;
constexpr std::size_t kAuthReplyTrailerSize = 6;
constexpr std::size_t kModelNameOffset = 18;
constexpr std::size_t kModelNameSize = 8;

int modelNamed(std::string_view name) {
    name = name.substr(0, name.find('\0'));
    const auto row = std::ranges::find_if(gdevice_names, [name](auto known) { return known.starts_with(name); });
    return row == gdevice_names.end() ? 0 : static_cast<int>(row - gdevice_names.begin());
}

}  // namespace

std::string successWith(std::string_view key, const Json& value) {
    return c_json_to_string(Json::object({{"status", "00"}, {key, value}}));
}

Bytes mpos_get_device_info() {
    return businesslib_sendto_mpos(Command::DeviceInfo);
}

Bytes mpos_read_firmware_info() {
    return businesslib_sendto_mpos(Command::FirmwareInfo);
}

Bytes mpos_get_pin_info() {
    return businesslib_sendto_mpos(Command::Pin);
}

Bytes mpos_cancel() {
    return businesslib_sendto_mpos(Command::Cancel);
}

Bytes mpos_get_reversal_info() {
    return businesslib_sendto_mpos(Command::ReversalInfo);
}

Bytes mpos_external_auth(ByteView body) {
    return businesslib_sendto_mpos(Command::ExternalAuth, body);
}

Bytes mpos_read_magcard(ByteView body) {
    return businesslib_sendto_mpos(Command::ReadCard, body);
}

Bytes mpos_sync_workkey(ByteView body) {
    return businesslib_sendto_mpos(Command::WorkKeys, body);
}

std::optional<Bytes> mpos_device_auth(ByteView random) {
    if (random.size() > kMaxAuthRandomSize) return std::nullopt;
    return businesslib_sendto_mpos(Command::DeviceAuth, concat(0x01, random));
}

std::string mpos_parse_device_info(const ReaderReply& reply) {
    ByteReader in(reply.data);
    const Json info = Json::object({{"status", "00"},
                                    {"hdid", in.hex(6)},
                                    {"main_version", in.u8()},
                                    {"sercurity_version", in.u8()},
                                    {"device_sn", in.hex(10)},
                                    {"device_status", in.u8()},
                                    {"magnetic_track_pk_index", in.hex(5)},
                                    {"pin_pk_index", in.hex(5)}});
    return reply.ok() && in.ok() ? c_json_to_string(info) : statusAnswer("01");
}

std::string dataAnswer(const ReaderReply& reply, std::string_view key, std::size_t trailerSize) {
    if (!reply.ok()) return mpos_parse_status(reply);
    if (reply.data.size() < trailerSize) return statusAnswer("02");
    return successWith(key, toHex(ByteView(reply.data).first(reply.data.size() - trailerSize)));
}

std::string mpos_parse_device_auth(const ReaderReply& reply) {
    return dataAnswer(reply, "encrypt_data", kAuthReplyTrailerSize);
}

std::string mpos_parse_get_random(const ReaderReply& reply) {
    return dataAnswer(reply, "random");
}

std::optional<std::string> mpos_parse_read_firmware_info(const ReaderReply& reply) {
    if (!reply.ok()) return mpos_parse_status(reply);
    ByteReader in(reply.data);
    in.skip(kModelNameOffset);
    const std::string name = in.text(kModelNameSize);
    if (!in.ok()) return std::nullopt;
    state().gdevice = modelNamed(name);
    return successWith("device_type", state().gdevice);
}

std::string mpos_parse_status(const ReaderReply& reply) {
    return statusAnswer(replyStatus(reply));
}

}  // namespace vantelo::businesslib
