#pragma once

#include "platform/core/Bytes.h"

// Joins the extended reader family to the local key server, over the serial and the auth random that State keeps.
// Each function gives nothing for an empty input. The key server's refusal is passed on where it has an answer (the
// device authentication's status, the secure keys left empty); the others give nothing for it.
namespace vantelo::businesslib {

// {"device_sn", "random_num"}. Keeps the serial and a fresh auth random.
bool ex_change_server_lib_get_random(std::string_view params);
// {"status"}: whether the cryptogram proves the reader.
std::optional<std::string> ex_change_server_lib_device_auth(ByteView cryptogram);
// Both take the reader's random in hexadecimal: our proof, and {"auth_key", "app_key", "master_key"} wrapped for it.
std::optional<Bytes> ex_change_server_lib_external_auth(std::string_view random);
std::optional<std::string> ex_change_server_lib_update_secure_Key(std::string_view random);
// Keeps fresh work keys.
bool ex_change_server_lib_update_Wkey(std::string_view params);

// {"random"} gives the standard reader's external authentication command.
std::optional<Bytes> change_server_lib_external_auth(std::string_view params);

}  // namespace vantelo::businesslib
