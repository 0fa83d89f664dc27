#pragma once

#include <QString>

#include "platform/core/Bytes.h"

namespace vantelo::aldun {

// A character that is no hexadecimal digit repeats the same nibble of the pair before, and an odd last character is
// ignored. A text of more than 8192 characters gives nothing.
Bytes hexToBytes(std::string_view text);
Bytes ADHexToBin(const QString& text);

std::string bytesToHex(ByteView bytes);

// The hexadecimal digits read as a decimal number, up to the first letter: 0x10 gives 10 and 0x1A gives 1.
int decimalOfDigits(ByteView bytes);

// The decimal values of the pairs, one after the other: "4d0a" gives "7710". Null for an odd length.
QString stringFromHexString(std::string_view text);

}  // namespace vantelo::aldun
