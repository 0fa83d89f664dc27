#pragma once

#include <array>

#include "platform/core/Bytes.h"

// Conversions between binary numbers, packed BCD and characters.
namespace vantelo::businesslib::pboc {

Bytes EMVIntToByteArray(std::uint64_t value, std::size_t count);
std::uint64_t EMVBytearrayToInt(ByteView bytes);

// Nibbles above 9 are not refused.
std::uint64_t EMVBcdToU32(ByteView bcd);
std::uint16_t EMVBcdToU16(ByteView bcd);
// Right-aligned; higher digits are cut.
Bytes EMVU32ToBcd(std::uint32_t value, std::size_t count);
Bytes EMVU16ToBcd(std::uint16_t value, std::size_t count);

std::string EMVBcdToAsc(ByteView bcd);
inline constexpr auto BcdToAscii = EMVBcdToAsc;
std::string EMVbcd_to_asc(ByteView bcd, std::size_t digitCount);

// A character that is no hexadecimal digit counts as 0.
std::uint8_t CharToBin(char character);
// An odd count ends with the nibble 0, or for a PIN with F.
Bytes EMVAscToBcd(std::string_view text);
inline constexpr auto AscToBcd = EMVAscToBcd;
Bytes EMVPinAscToBcd(std::string_view digits);

// The decimal value modulo 256; 0 for anything but digits.
std::uint8_t EMVAscToByte(std::string_view text);
// 0x80 passes too.
bool EMVIsAscii(std::string_view text);
// The sum of the bytes, not their exclusive or.
std::uint8_t EMVCalcBcc(ByteView bytes);
// 255 when the character is absent.
std::uint8_t EMVStrPos(std::string_view text, char character);
// 0 for a valid YYMMDD, else 1.
int EMVCheckDateFormat(ByteView date);

// Both numbers have one length. The result wraps; true tells that it did.
bool EmvBcdSub(std::span<std::uint8_t> accumulator, ByteView operand);
bool EMVBcdAdd(std::span<std::uint8_t> accumulator, ByteView operand);

// The digits of a compressed numeric value, without the F padding.
std::string compressedDigits(ByteView value);
Bytes pboc_memxcpy(ByteView source);

}  // namespace vantelo::businesslib::pboc
