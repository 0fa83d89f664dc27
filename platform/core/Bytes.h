/*
 * Gives the program its byte buffer and byte view, with helpers to join, convert and erase them.
 * Views own nothing, so what they show has to outlive them; functions that return Bytes make a
 * copy. The number writers fill a fixed width from the last byte backwards and drop whatever does
 * not fit.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantelo {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline Bytes toBytes(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}
// Reinterprets the characters in place, so the text must outlive the view. asText does the same
// the other way.
inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view asText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// An empty start matches everything, and a start longer than the bytes matches nothing.
inline bool startsWith(ByteView bytes, ByteView start) {
    return asText(bytes).starts_with(asText(start));
}

// Cut, or filled on the right.
inline Bytes resized(ByteView bytes, std::size_t length, std::uint8_t fill = 0x00) {
    Bytes copy = toBytes(bytes);
    copy.resize(length, fill);
    return copy;
}

inline void append(Bytes& to, ByteView more) {
    to.insert(to.end(), more.begin(), more.end());
}
inline void append(Bytes& to, std::uint8_t byte) {
    to.push_back(byte);
}

// Bytes and single bytes, one after the other.
template <class... Pieces>
Bytes concat(const Pieces&... pieces) {
    Bytes all;
    (append(all, pieces), ...);
    return all;
}

// A value of 0x1234 in width 3 gives 00 12 34; in width 1 only 34 is left.
inline Bytes bigEndian(std::uint64_t value, std::size_t width) {
    Bytes bytes(width);
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte, value >>= 8) *byte = value & 0xFF;
    return bytes;
}

inline Bytes littleEndian(std::uint64_t value, std::size_t width) {
    const Bytes big = bigEndian(value, width);
    return {big.rbegin(), big.rend()};
}

// The last 2 x width decimal digits of the value, two to a byte.
inline Bytes packedDecimal(std::uint64_t value, std::size_t width) {
    // For 1234 in width 3 the last byte takes 3 and 4 as 0x34, the one before it becomes 0x12 and
    // the first 0x00.
    Bytes bytes(width);
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte, value /= 100)
        *byte = value / 10 % 10 << 4 | value % 10;
    return bytes;
}

// Zero for no bytes.
inline std::uint8_t xorOf(ByteView bytes) {
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : bytes) sum ^= byte;
    return sum;
}

enum class HexCase { Upper, Lower };

inline std::string toHex(ByteView bytes, HexCase letters = HexCase::Upper) {
    const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // The high half of the byte comes first, so 0x4F becomes "4F".
    for (const std::uint8_t byte : bytes) text.append({digits[byte >> 4], digits[byte & 0x0F]});
    return text;
}

// The digit's value from 0 to 15, in either case; 'C' gives 'C' - 'A' + 10 = 12.
constexpr std::optional<std::uint8_t> hexDigit(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return std::nullopt;
}

// Nothing for an odd length or a character that is no hexadecimal digit.
inline std::optional<Bytes> fromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
        if (!high || !low) return std::nullopt;
        // For "4F" this is 4 shifted to 0x40, with 15 added in the low half.
        bytes[i] = *high << 4 | *low;
    }
    return bytes;
}

// Bytes written out in the source: "50 80 00 03"_hex.
inline Bytes operator""_hex(const char* text, std::size_t length) {
    std::string digits(text, length);
    std::erase(digits, ' ');
    // A malformed literal makes value() throw std::bad_optional_access. Only spaces are removed
    // beforehand.
    return fromHex(digits).value();
}

// Overwrites a key or PIN in a way that the compiler cannot drop, then empties it.
template <class Buffer>
void wipe(Buffer& secret) {
    auto* bytes = reinterpret_cast<volatile char*>(secret.data());
    // The element size counts because a buffer may hold characters wider than a byte. The loop has
    // to come before clear(), which sets the size to zero.
    for (std::size_t i = 0; i < secret.size() * sizeof(*secret.data()); ++i) bytes[i] = 0;
    secret.clear();
}

}  // namespace vantelo
