#include "sdk/BusinessLib/OrvekServer/algorithm/Checksums.h"

#include <array>

namespace vantelo::businesslib {
namespace {

constexpr std::uint16_t kReflectedPolynomial = 0xA001;

constexpr auto kCrcTable = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        unsigned crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? kReflectedPolynomial : 0);
        table[byte] = crc;
    }
    return table;
}();

}  // namespace

std::uint16_t businesslib_crc16(ByteView bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) crc = crc >> 8 ^ kCrcTable[(crc ^ byte) & 0xFF];
    return crc;
}

}  // namespace vantelo::businesslib
