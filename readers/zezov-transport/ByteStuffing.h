#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::zezov {

// A framing with a start marker, an end marker, and an escape that precedes any of the three inside the body.
struct ByteStuffing {
    std::uint8_t start;
    std::uint8_t end;
    std::uint8_t escape;

    bool isRequireAppendEscapeChar(std::uint8_t byte) const { return byte == start || byte == end || byte == escape; }
    // An escape before any other byte is data.
    bool isEscapeAt(ByteView bytes, std::size_t at) const {
        return bytes[at] == escape && at + 1 < bytes.size() && isRequireAppendEscapeChar(bytes[at + 1]);
    }

    Bytes frame(ByteView body) const {
        Bytes stuffed{start};
        for (const std::uint8_t byte : body) {
            if (isRequireAppendEscapeChar(byte)) stuffed.push_back(escape);
            stuffed.push_back(byte);
        }
        return concat(stuffed, end);
    }

    Bytes unescape(ByteView stuffed) const {
        Bytes bytes;
        for (std::size_t at = 0; at < stuffed.size(); ++at)
            bytes.push_back(stuffed[isEscapeAt(stuffed, at) ? ++at : at]);
        return bytes;
    }
};

constexpr ByteStuffing kC01Stuffing{.start = 0x9B, .end = 0xB9, .escape = 0xD6};
constexpr ByteStuffing kBluetoothStuffing{.start = 0xAA, .end = 0xBB, .escape = 0xCC};

}  // namespace vantelo::zezov
