#pragma once

#include <QString>
#include <QVariantList>

#include "platform/core/Bytes.h"

namespace vantelo::sdk {

// The object layer's conversions. Hexadecimal text is written in lower case. A text made of a range of bytes is
// null when the range runs past their end.
class Convert {
public:
    // Blanks are ignored, and a character that is no digit counts as 0. Nothing for a null text or an odd length.
    static std::optional<Bytes> hexStringToBytes(const QString& hex);
    static QString hexStringToString(const QString& hex);
    static QString bytesToHexString(ByteView bytes);
    static QString bytesToHexString(ByteView bytes, std::size_t startIndex, std::size_t length);
    // Null, too, when the bytes are not UTF-8.
    static QString bytesToString(ByteView bytes, std::size_t startIndex, std::size_t length);
    static QString bytesToDecString(ByteView bytes, std::size_t startIndex, std::size_t length);

    // Big-endian. These throw std::out_of_range for a range past the end, or a count above 8.
    static std::int64_t bytesToLld(ByteView bytes, std::size_t startIndex, std::size_t length);
    static Bytes lldToBytes(std::int64_t value, std::size_t count);
    static Bytes decStringToBytes(const QString& decimal, std::size_t count);

    // The texts (as UTF-8) and byte arrays among the items, joined. Nothing for no items.
    static std::optional<Bytes> merge(const QVariantList& items);
    static int byteToInt(char byte) { return static_cast<std::uint8_t>(byte); }
};

}  // namespace vantelo::sdk
