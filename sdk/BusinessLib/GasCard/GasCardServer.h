#pragma once

#include "sdk/BusinessLib/Result.h"

// What the holder of the gas-card keys computes. A reader's keys are the master keys diversified by bytes 2 to 9 of
// its serial, and a session key is such a key diversified by an 8-byte random.
namespace vantelo::businesslib {

inline constexpr int kGasCardMismatch = -1;
// Also for an argument that is shorter than it must be.
inline constexpr int kGasCardBadArgument = -2;

struct KeyLoad {
    Bytes encrypted, mac;
};

std::optional<Bytes> server_xlcard_get_random(std::size_t count);
// Our proof, over the reader's random.
Result<> server_xlcard_external_auth(ByteView masterKey, ByteView sn, ByteView random);
// 0 when the cryptogram is the reader's proof over our random.
int server_xlcard_device_auth(ByteView masterKey, ByteView sn, ByteView random, ByteView cryptogram);
// The session key that the reader sent under our RSA key. All three are hexadecimal.
Result<> server_xlcard_get_tsk(std::string_view modulus, std::string_view privateExponent, std::string_view encrypted);
// Both fill the data up with zeros to whole blocks.
Result<> server_xlcard_tsk_encrypt(ByteView tsk, ByteView data);
Result<> server_xlcard_tsk_decrypt(ByteView tsk, ByteView data);
Result<KeyLoad> server_xlcard_sync_auth_key(ByteView masterKey, ByteView sn, ByteView random, ByteView newMasterKey,
                                            ByteView newAuthKey);

}  // namespace vantelo::businesslib
