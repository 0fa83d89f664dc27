#pragma once

#include "sdk/BusinessLib/OrvekServer/libcomm/Json.h"
#include "sdk/BusinessLib/ReaderFrame.h"

// Joins the dispatcher to the local key server for connecting a reader, and keeps in State what card reading needs.
// Each function gives a reader frame or the JSON text of an answer, or nothing when it fails.
namespace vantelo::businesslib {

// Installs the host's root keys.
void change_server_lib_init();

std::string change_server_lib_device_info(const ReaderReply& reply);
// {"device_sn", "random_num"} gives the device authentication command.
std::optional<Bytes> change_server_lib_get_random(std::string_view params);
// Checks what mpos_parse_device_auth made of the reader's reply.
std::optional<std::string> change_server_lib_device_auth(std::string_view parsedReply);
// {"device_sn", "pin_key_request", "mac_key_request", "encrypt_key_request"} gives the work key command.
std::optional<Bytes> change_server_lib_update_Wkey(std::string_view params);

// The key server's side of those steps alone, for readers that frame them differently.
// Keeps the serial and a fresh auth random.
bool drawAuthRandom(std::string_view params);
// Keeps the clear work keys, and gives the key server's "data"; absent when it refuses.
Json fetchWorkKeys(std::string_view params);
// The body of the work key command from such "data", a payment server's too. Nothing for an oversized field.
std::optional<Bytes> workKeyCommandBody(const Json& keys, std::uint8_t defaultTmkIndex);

}  // namespace vantelo::businesslib
