#include "readers/aldun/protocol/Hex.h"

#include <charconv>

namespace vantelo::aldun {
namespace {

constexpr std::size_t kMaxHexText = 8192;

int leadingNumber(std::string_view text, int base) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, base);
    return value;
}

}  // namespace

Bytes hexToBytes(std::string_view text) {
    if (text.size() > kMaxHexText) return {};
    Bytes bytes(text.size() / 2);
    std::uint8_t high = 0, low = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        high = hexDigit(text[2 * i]).value_or(high);
        low = hexDigit(text[2 * i + 1]).value_or(low);
        bytes[i] = high << 4 | low;
    }
    return bytes;
}

Bytes ADHexToBin(const QString& text) {
    return hexToBytes(text.toStdString());
}

std::string bytesToHex(ByteView bytes) {
    return toHex(bytes, HexCase::Lower);
}

int decimalOfDigits(ByteView bytes) {
    return leadingNumber(bytesToHex(bytes), 10);
}

QString stringFromHexString(std::string_view text) {
    if (text.size() % 2 != 0) return {};
    QString decimal = "";
    for (std::size_t at = 0; at < text.size(); at += 2)
        decimal += QString::number(leadingNumber(text.substr(at, 2), 16));
    return decimal;
}

}  // namespace vantelo::aldun
