#include "readers/zezov-transport/Checksums.h"

#include <array>

#include "readers/zezov-transport/TransportLog.h"

namespace vantelo::zezov {
namespace {

template <class Word>
constexpr std::array<Word, 256> crcTable(Word polynomial) {
    constexpr int kTopBit = sizeof(Word) * 8 - 1;
    std::array<Word, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        Word value = byte << (kTopBit - 7);
        for (int bit = 0; bit < 8; ++bit) value = value << 1 ^ (value >> kTopBit ? polynomial : 0);
        table[byte] = value;
    }
    return table;
}

constexpr auto kCrc8Table = crcTable<std::uint8_t>(0x07);
constexpr auto kCrc16Table = crcTable<std::uint16_t>(0x1021);

}  // namespace

std::uint8_t ComputeCrc8(ByteView bytes) {
    std::uint8_t crc = 0;
    for (const std::uint8_t byte : bytes) crc = kCrc8Table[crc ^ byte];
    return crc;
}

std::uint16_t ComputeCrc16(ByteView bytes, std::uint16_t initial) {
    std::uint16_t crc = initial;
    for (const std::uint8_t byte : bytes) crc = kCrc16Table[crc >> 8 ^ byte] ^ crc << 8;
    return crc;
}

std::uint8_t SpecialCheckByte(ByteView bytes) {
    const std::uint16_t sum = ComputeCrc16(bytes, 0x1234) + ComputeCrc16(bytes, 0x5678);
    return sum ^ sum >> 8;
}

bool endsWithCrc8(ByteView bytes) {
    return !bytes.empty() && isChecksumValid_Crc8(bytes.first(bytes.size() - 1), bytes.back());
}

bool endsWithSpecialCheckByte(ByteView bytes) {
    return !bytes.empty() && SpecialCheckByte(bytes.first(bytes.size() - 1)) == bytes.back();
}

bool validateSpCrc(ByteView bytes) {
    if (bytes.empty() || endsWithSpecialCheckByte(bytes)) return true;
    qCDebug(transportLog, "GALog_CHSF");
    return false;
}

}  // namespace vantelo::zezov
