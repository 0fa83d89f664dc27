#pragma once

#include "sdk/BusinessLib/OrvekServer/liborvek/Response.h"

// The local key server: on the phone, it plays the part that a payment server plays for a reader. Each reader's keys
// are the root keys diversified by its serial. Requests are JSON texts.
namespace vantelo::businesslib {

// A work key's tag in requests and in the reader's command, and the stem of its JSON keys.
struct WorkKeyKind {
    std::uint8_t tag;
    std::string_view name;

    std::string key(std::string_view suffix) const { return std::string(name).append(suffix); }
};
inline constexpr WorkKeyKind kPinKey{0x11, "pin_key"}, kMacKey{0x12, "mac_key"}, kDataKey{0x13, "encrypt_key"};
inline constexpr WorkKeyKind kWorkKeyKinds[] = {kPinKey, kMacKey, kDataKey};

// The first successful call holds for the life of the process.
int orvek_server_lib_init(std::string_view request);
// Forgets the keys of that call, as a new process would.
void resetKeyServer();
std::string orvek_server_lib_get_version();

Answer orvek_server_lib_get_random(std::string_view request);
// Answers the reader's challenge.
Answer orvek_server_lib_extern_auth(std::string_view request);
// Checks the reader's answer to ours: a standard reader's, and an extended one's.
Answer orvek_server_lib_device_auth(std::string_view request);
Answer ex_orvek_server_lib_device_auth(std::string_view request);
Answer orvek_server_lib_update_Wkey(std::string_view request);

// These two answer with a bare object, not the envelope.
Answer orvek_server_lib_create_keys(std::string_view request);
Answer orvek_server_lib_update_Securekey(std::string_view request);

}  // namespace vantelo::businesslib
