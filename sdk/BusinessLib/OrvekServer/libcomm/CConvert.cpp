#include "sdk/BusinessLib/OrvekServer/libcomm/CConvert.h"

#include <bitset>
#include <cstdlib>

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kMaxShortHexLength = 510;

template <class DigitValue>
Bytes packPairs(std::string_view text, DigitValue valueOf) {
    Bytes bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = valueOf(text[2 * i]) * 16 + valueOf(text[2 * i + 1]);
    return bytes;
}

}  // namespace

int c_convert_hex_char_to_int(char digit) {
    return hexDigit(digit).value_or(0);
}

Bytes c_convert_hex_string_to_u8(std::string_view hex) {
    return packPairs(hex, c_convert_hex_char_to_int);
}

std::optional<Bytes> c_convert_hex_to_u8(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    return c_convert_hex_string_to_u8(hex);
}

std::string c_convert_u8_to_hex_string(ByteView bytes) {
    return toHex(bytes);
}

std::uint8_t char2int(char digit) {
    return hexDigit(digit).value_or(255);
}

Bytes businesslib_strtohex(std::string_view hex) {
    return packPairs(hex, char2int);
}

Bytes businesslib_hextobcd(std::string_view hex) {
    return businesslib_strtohex(hex);
}

Bytes string2uint8(std::string_view hex) {
    return businesslib_strtohex(hex.substr(0, kMaxShortHexLength));
}

std::string businesslib_hextostr(ByteView bytes) {
    return toHex(bytes);
}

std::optional<std::string> c_convert_u8_to_string(ByteView bytes) {
    if (bytes.empty()) return std::nullopt;
    return std::string(asText(bytes));
}

int c_convert_char_to_int(char digit) {
    return digit - '0';
}

std::string c_convert_int_to_binary(int value) {
    return std::bitset<8>(value).to_string();
}

Bytes c_convert_asc_to_bcd(std::string_view digits, BcdAlignment alignment) {
    std::string even(digits);
    if (even.size() % 2 != 0) even.insert(alignment == BcdAlignment::Right ? even.begin() : even.end(), '0');
    return packPairs(even, [](char digit) { return digit & 0x0F; });
}

std::optional<std::string> c_convert_bcd_to_asc(ByteView bcd, std::size_t digitCount, BcdAlignment alignment) {
    if (digitCount > bcd.size() * 2) return std::nullopt;
    std::size_t nibble = alignment == BcdAlignment::Right ? digitCount % 2 : 0;
    std::string digits(digitCount, '0');
    for (char& digit : digits) {
        digit += nibble % 2 ? bcd[nibble / 2] & 0x0F : bcd[nibble / 2] >> 4;
        ++nibble;
    }
    return digits;
}

std::optional<int> c_convert_bcd_to_int(ByteView bcd, std::size_t digitCount, BcdAlignment alignment) {
    const auto digits = c_convert_bcd_to_asc(bcd, digitCount, alignment);
    if (!digits) return std::nullopt;
    std::uint32_t value = 0;
    for (const char digit : *digits) value = value * 10 + c_convert_char_to_int(digit);
    return static_cast<int>(value);
}

Bytes c_convert_dec_to_bcd(unsigned value, std::size_t byteCount) {
    return packedDecimal(value, byteCount);
}

std::string c_convert_lld_to_string(long value) {
    return std::to_string(value);
}

long c_convert_string_to_lld(std::string_view text) {
    return std::strtol(std::string(text).c_str(), nullptr, 10);
}

std::string c_string_join(std::initializer_list<std::string_view> texts) {
    std::string joined;
    for (const std::string_view text : texts) joined += text;
    return joined;
}

}  // namespace vantelo::businesslib
