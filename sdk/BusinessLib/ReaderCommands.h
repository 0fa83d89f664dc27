#pragma once

#include <array>

#include "sdk/BusinessLib/OrvekServer/libcomm/Json.h"
#include "sdk/BusinessLib/ReaderFrame.h"

// The standard reader's commands. A builder gives a request frame, a parser the JSON text of the answer.
namespace vantelo::businesslib {

// The names by which the models call themselves in their firmware information.
inline constexpr std::array<std::string_view, 7> gdevice_names = {"NONE",   "VT-K10", "VT-K20", "VT-K30",
                                                                  "VT-S40", "VT-S50", "VT-K60"};
constexpr bool hasKeypad(int model) {
    return model != 4 && model != 5;
}

Bytes mpos_get_device_info();
Bytes mpos_read_firmware_info();
Bytes mpos_get_pin_info();
Bytes mpos_cancel();
Bytes mpos_get_reversal_info();
Bytes mpos_external_auth(ByteView body);
Bytes mpos_read_magcard(ByteView body);
Bytes mpos_sync_workkey(ByteView body);
// Nothing for more than 19 random bytes.
std::optional<Bytes> mpos_device_auth(ByteView random);

// {"status": "00", key: value}.
std::string successWith(std::string_view key, const Json& value);
// The status, and on success the reply's data without its last bytes, in hexadecimal under the key.
std::string dataAnswer(const ReaderReply& reply, std::string_view key, std::size_t trailerSize = 0);

std::string mpos_parse_device_info(const ReaderReply& reply);
std::string mpos_parse_device_auth(const ReaderReply& reply);
std::string mpos_parse_get_random(const ReaderReply& reply);
// Also notes the reader's model. Nothing when the reply is too short to name one.
std::optional<std::string> mpos_parse_read_firmware_info(const ReaderReply& reply);

// For the replies that carry nothing but their status.
std::string mpos_parse_status(const ReaderReply& reply);
inline constexpr auto mpos_parse_external_auth = mpos_parse_status;
inline constexpr auto mpos_parse_sync_workkey = mpos_parse_status;
inline constexpr auto mpos_parse_reversal_info = mpos_parse_status;

}  // namespace vantelo::businesslib
