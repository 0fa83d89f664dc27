#pragma once

#include "platform/core/Bytes.h"

// The form in which card fields reach the host: a pad count of 1 to 8, that many random bytes, the text's length in
// two bytes, the text and zeros up to a whole block, under triple DES in ECB mode, as hexadecimal text.
namespace vantelo::businesslib {

// Under the given 16-byte key. Nothing for a bad key, or a text too long for its length field.
std::optional<std::string> businesslibserver_encrypt_data(ByteView key, std::string_view text);
// Under the key that the encrypt type selects.
std::optional<std::string> tripledes_encrypt(std::string_view text);
// As the encrypt type asks: a package, or the text itself.
std::optional<std::string> fieldForHost(std::string_view text);

// The text of a package. Nothing when its lengths run past its end, as they mostly do under the wrong key.
std::optional<Bytes> openCardPackage(ByteView key, ByteView package);

// What the host sends the library is not enciphered, so this is a copy.
Bytes tripledes_decrypt(ByteView data);
void print_hex(ByteView bytes);

}  // namespace vantelo::businesslib
