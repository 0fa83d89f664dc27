#pragma once

#include "platform/core/Bytes.h"

// The raw RSA function on big-endian byte strings, without any padding scheme. A zero modulus gives nothing.
namespace vantelo::businesslib {

inline constexpr std::size_t kRsa1024Bytes = 128;

// input ^ exponent mod modulus, as long as the modulus, with its leading zeros. No operand may be longer than the
// modulus, and that not longer than 512 bytes.
std::optional<Bytes> rsaPower(ByteView modulus, ByteView exponent, ByteView input);

// For a modulus of 128 bytes; of a longer input the last 128 bytes count.
// With the exponent 65537; always 128 bytes.
std::optional<Bytes> RSA1024_Encrypt(ByteView modulus, ByteView input);
// Without leading zero bytes; nothing for a result of zero.
std::optional<Bytes> RSA1024_Decrypt(ByteView modulus, ByteView exponent, ByteView input);

}  // namespace vantelo::businesslib
