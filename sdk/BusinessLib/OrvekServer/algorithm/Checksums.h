#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::businesslib {

// CRC-16/MODBUS, the check of the reader frame.
std::uint16_t businesslib_crc16(ByteView bytes);
inline constexpr auto GetCrc16 = businesslib_crc16;

// The XOR of the bytes: the check of the server frame, and of the reader's LRC frame.
inline std::uint8_t businesslib_lrc(ByteView bytes) {
    return xorOf(bytes);
}
inline std::uint8_t security_lrc(ByteView bytes) {
    return xorOf(bytes);
}

}  // namespace vantelo::businesslib
