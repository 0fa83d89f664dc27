#pragma once

#include "platform/core/QtBytes.h"

// The cores keep much of their data as hexadecimal text. Bytes become text through hexText(), and searching is
// QString's own.
namespace vantelo::zezov {

// An odd length is read with a "0" in front. Reading never fails: a pair ends at a character that is no digit.
Bytes hexStringToBytes(const QString& hex);
// 0 for an empty text.
std::uint8_t hexStringToUnsignedChar(const QString& hex);
// Up to the first character that is no digit; beyond 32 bits, the largest value.
std::uint32_t hexStringToInt(const QString& hex);
// A trailing odd character is ignored.
QString hexStringToAscii(const QString& hex);
QString asciiStringToHexString(const QString& text);
// One character for each byte.
QString latin1Text(ByteView bytes);

inline Bytes convertIntTo2ByteData(int value) {
    return bigEndian(static_cast<std::uint16_t>(value), 2);
}
inline QString convertIntTo2ByteString(int value) {
    return hexText(convertIntTo2ByteData(value));
}
// "123" gives "010203".
QString convertIntToByteString_OneDigitToOneByte(const QString& digits);
// "10000001" gives 0x81.
std::uint8_t convertBitStringToUnsignedChar(const QString& bits);

// True for an empty text too.
bool isNumeric(const QString& text);
// An empty text never occurs.
bool isContainString(const QString& text, const QString& containString);
int countOccurencesOfString(const QString& text, const QString& searchString);
bool isValidSubstringRange(int totalLength, int fromIdx, int subLength);

// Both always add from one to eight bytes.
QString appendZeroPadding(const QString& hex);
QString appendPKCS7Padding(const QString& hex);
QString addLeadingZero(const QString& text, int multipleOf);

// By ISO 4217 numeric code; -1 for an unknown one.
int getCurrencyMinorUnitByCurrencyCode(int currencyCode);

}  // namespace vantelo::zezov
