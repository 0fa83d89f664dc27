#pragma once

#include <numeric>

#include "readers/zezov-transport/TransportTypes.h"

// What the builder, the validator and the Bluetooth streams have in common.
namespace vantelo::zezov {

constexpr std::uint8_t kGenericCommand = 0x22;
constexpr std::uint8_t kC08DataPacket = 0xF0;

// A missing byte reads as 0. A frame that lacks its length field then fails the length check that follows.
inline std::uint8_t byteAt(ByteView bytes, std::size_t at) {
    return at < bytes.size() ? bytes[at] : 0;
}
inline std::size_t wordAt(ByteView bytes, std::size_t at) {
    return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
}
inline std::uint8_t sumOf(ByteView bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0U);
}

inline bool holdsBluetoothStartUpReply(ByteView bytes) {
    return toHex(bytes).find(kBluetoothStartUpReply) != std::string::npos;
}

// Whether a C08 frame has the three-byte length 00, high, low.
inline bool hasLongC08Length(int subProtocolVersion, std::uint8_t command) {
    return subProtocolVersion == 1 && (command == 0xD0 || command == 0xD1);
}

struct DataRange {
    std::size_t start;
    std::size_t length;

    // With the CRC that follows the data.
    std::size_t frameSize() const { return start + length + 1; }
};

inline DataRange dataRangeOfC08(ByteView frame, int subProtocolVersion) {
    if (hasLongC08Length(subProtocolVersion, byteAt(frame, 0))) return {4, wordAt(frame, 2)};
    return {2, byteAt(frame, 1)};
}

// Of C05, C11 and ZAdirud generic replies: two bytes, then the length.
inline DataRange dataRangeAfterWord(ByteView frame) {
    return {4, wordAt(frame, 2)};
}

}  // namespace vantelo::zezov
