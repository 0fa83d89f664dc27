#pragma once

#include "platform/core/Bytes.h"

// The sandbox's ciphers are OpenSSL's, so that a mistake in the product's own cannot cancel itself out.
// A key of 8 bytes means DES, one of 16 or 24 triple DES. Data must be whole blocks, else the result is empty.
namespace vantelo::sandbox {

Bytes encryptEcb(ByteView key, ByteView data);
Bytes decryptEcb(ByteView key, ByteView data);
Bytes encryptCbc(ByteView key, ByteView data, ByteView vector = {});
Bytes decryptCbc(ByteView key, ByteView data, ByteView vector = {});

Bytes padded(ByteView data, std::uint8_t fill = 0x00);
// ISO 9797-1 algorithm 3 with padding method 2, under a 16-byte key.
Bytes retailMac(ByteView key, ByteView data);
// PBOC key diversification: the factor and its complement, enciphered under the master key.
Bytes diversify(ByteView key, ByteView factor);

}  // namespace vantelo::sandbox
