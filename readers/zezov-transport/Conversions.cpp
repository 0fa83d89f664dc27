#include "readers/zezov-transport/Conversions.h"

#include <QStringList>
#include <algorithm>

namespace vantelo::zezov {
namespace {

constexpr int kCipherBlock = 8;

bool isDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

std::uint32_t leadingHexNumber(QStringView text) {
    std::uint64_t value = 0;
    for (const QChar character : text) {
        const auto digit = hexDigit(character.toLatin1());
        if (!digit) break;
        value = std::min<std::uint64_t>(value << 4 | *digit, UINT32_MAX);
    }
    return value;
}

Bytes wholePairs(QStringView hex) {
    Bytes bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = leadingHexNumber(hex.sliced(2 * i, 2));
    return bytes;
}

int paddingLength(const QString& hex) {
    return kCipherBlock - hex.size() / 2 % kCipherBlock;
}

}  // namespace

Bytes hexStringToBytes(const QString& hex) {
    return wholePairs(hex.size() % 2 ? u'0' + hex : hex);
}

std::uint8_t hexStringToUnsignedChar(const QString& hex) {
    const Bytes bytes = hexStringToBytes(hex);
    return bytes.empty() ? 0 : bytes.front();
}

std::uint32_t hexStringToInt(const QString& hex) {
    return leadingHexNumber(hex);
}

QString hexStringToAscii(const QString& hex) {
    return latin1Text(wholePairs(hex));
}

QString asciiStringToHexString(const QString& text) {
    return hexText(viewOf(text.toLatin1()));
}

QString latin1Text(ByteView bytes) {
    return bytes.empty() ? QString("") : QString::fromLatin1(asText(bytes).data(), std::ssize(bytes));
}

QString convertIntToByteString_OneDigitToOneByte(const QString& digits) {
    Bytes bytes;
    for (const QChar digit : digits) bytes.push_back(isDigit(digit) ? digit.digitValue() : 0);
    return hexText(bytes);
}

std::uint8_t convertBitStringToUnsignedChar(const QString& bits) {
    std::uint8_t byte = 0;
    for (const QChar bit : bits.leftJustified(8, u'0', true)) byte = byte << 1 | (bit == u'1');
    return byte;
}

bool isNumeric(const QString& text) {
    return std::ranges::all_of(text, isDigit);
}

bool isContainString(const QString& text, const QString& containString) {
    return !containString.isEmpty() && text.contains(containString);
}

int countOccurencesOfString(const QString& text, const QString& searchString) {
    return searchString.isEmpty() ? 0 : text.split(searchString).size() - 1;
}

bool isValidSubstringRange(int totalLength, int fromIdx, int subLength) {
    return fromIdx >= 0 && subLength >= 0 && fromIdx < totalLength && subLength <= totalLength - fromIdx;
}

QString appendZeroPadding(const QString& hex) {
    return hex + hexText(Bytes(paddingLength(hex), 0x00));
}

QString appendPKCS7Padding(const QString& hex) {
    return hex + hexText(Bytes(paddingLength(hex), paddingLength(hex)));
}

QString addLeadingZero(const QString& text, int multipleOf) {
    if (multipleOf <= 0) return text;
    return text.rightJustified((text.size() + multipleOf - 1) / multipleOf * multipleOf, u'0');
}

}  // namespace vantelo::zezov
