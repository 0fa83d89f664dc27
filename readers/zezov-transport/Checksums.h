#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::zezov {

// CRC-8/SMBUS, which closes every frame.
std::uint8_t ComputeCrc8(ByteView bytes);
// Polynomial 0x1021, most significant bit first.
std::uint16_t ComputeCrc16(ByteView bytes, std::uint16_t initial);
// The extra byte that ends the data of some old-firmware replies.
std::uint8_t SpecialCheckByte(ByteView bytes);

inline bool isChecksumValid_Crc8(ByteView bytes, std::uint8_t cChecksum) {
    return ComputeCrc8(bytes) == cChecksum;
}
inline Bytes withCrc8(ByteView bytes) {
    return concat(bytes, ComputeCrc8(bytes));
}
// Whether the last byte is that checksum of the others. False for no bytes.
bool endsWithCrc8(ByteView bytes);
bool endsWithSpecialCheckByte(ByteView bytes);
// The cores' form of the latter: true for no bytes, and a mismatch is logged.
bool validateSpCrc(ByteView bytes);

}  // namespace vantelo::zezov
