#pragma once

#include "sdk/BusinessLib/OrvekServer/algorithm/Des.h"

// Key derivation and message authentication. Each gives nothing for a key that is too short.
namespace vantelo::businesslib {

// PBOC key diversification of a 16-byte key by the last 8 bytes of the data. Parity is not adjusted.
std::optional<Bytes> Diversify(ByteView key, ByteView data);
// The first 4 bytes of a zero block under a 16-byte key.
std::optional<Bytes> keyCheckValue(ByteView key);

// The first 4 bytes of the retail MAC (ISO 9797-1 algorithm 3, padding method 2) of at most 255 bytes.
// An empty initial value is zeros.
std::optional<Bytes> GetMac(ByteView iv, ByteView key, ByteView data);
// The UnionPay POS "ECB" MAC: 8 hexadecimal characters.
std::optional<Bytes> MAC8583(ByteView key, ByteView data, DesKind kind);
// The ANSI X9.9 CBC-MAC of at most 512 bytes.
std::optional<Bytes> mac_ansi_x9_9(ByteView key, ByteView data);

}  // namespace vantelo::businesslib
