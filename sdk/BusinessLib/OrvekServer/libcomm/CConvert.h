#pragma once

#include "platform/core/Bytes.h"

// The lower layer's conversions. Hexadecimal text is written in upper case and read in either.
namespace vantelo::businesslib {

// A character that is no digit counts as 0, and an odd last one is ignored.
int c_convert_hex_char_to_int(char digit);
Bytes c_convert_hex_string_to_u8(std::string_view hex);
// Nothing for an odd length.
std::optional<Bytes> c_convert_hex_to_u8(std::string_view hex);
std::string c_convert_u8_to_hex_string(ByteView bytes);

// A character that is no digit counts as 255, and an odd last one is ignored.
std::uint8_t char2int(char digit);
Bytes businesslib_strtohex(std::string_view hex);
Bytes businesslib_hextobcd(std::string_view hex);
// At most 255 bytes.
Bytes string2uint8(std::string_view hex);
std::string businesslib_hextostr(ByteView bytes);

// Nothing for no bytes.
std::optional<std::string> c_convert_u8_to_string(ByteView bytes);
int c_convert_char_to_int(char digit);
// Bits 7 to 0, as '0' and '1'.
std::string c_convert_int_to_binary(int value);

// Where an odd number of packed digits stands: after a zero nibble, or before one.
enum class BcdAlignment { Right, Left };

Bytes c_convert_asc_to_bcd(std::string_view digits, BcdAlignment alignment);
// Nothing when the bytes hold fewer digits than asked for.
std::optional<std::string> c_convert_bcd_to_asc(ByteView bcd, std::size_t digitCount, BcdAlignment alignment);
std::optional<int> c_convert_bcd_to_int(ByteView bcd, std::size_t digitCount, BcdAlignment alignment);
Bytes c_convert_dec_to_bcd(unsigned value, std::size_t byteCount);

std::string c_convert_lld_to_string(long value);
// The number that the text begins with, or 0.
long c_convert_string_to_lld(std::string_view text);

std::string c_string_join(std::initializer_list<std::string_view> texts);

}  // namespace vantelo::businesslib
