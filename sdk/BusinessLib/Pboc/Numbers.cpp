#include "sdk/BusinessLib/Pboc/Numbers.h"

#include <algorithm>
#include <numeric>

#include "platform/core/ByteReader.h"

namespace vantelo::businesslib::pboc {
namespace {

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

int decimalOf(std::uint8_t bcd) {
    return (bcd >> 4) * 10 + (bcd & 0x0F);
}

bool addSigned(std::span<std::uint8_t> accumulator, ByteView operand, int sign) {
    int carry = 0;
    for (std::size_t i = accumulator.size(); i-- > 0;) {
        const int sum = decimalOf(accumulator[i]) + sign * decimalOf(operand[i]) + carry;
        carry = sum < 0 ? -1 : sum / 100;
        accumulator[i] = packedDecimal(sum + 200, 1)[0];
    }
    return carry != 0;
}

}  // namespace

Bytes EMVIntToByteArray(std::uint64_t value, std::size_t count) {
    return bigEndian(value, count);
}

std::uint64_t EMVBytearrayToInt(ByteView bytes) {
    return ByteReader(bytes).bigEndian(bytes.size());
}

std::uint64_t EMVBcdToU32(ByteView bcd) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bcd) value = value * 100 + decimalOf(byte);
    return value;
}

std::uint16_t EMVBcdToU16(ByteView bcd) {
    return EMVBcdToU32(bcd);
}

Bytes EMVU32ToBcd(std::uint32_t value, std::size_t count) {
    return packedDecimal(value, count);
}

Bytes EMVU16ToBcd(std::uint16_t value, std::size_t count) {
    return packedDecimal(value, count);
}

std::string EMVBcdToAsc(ByteView bcd) {
    return toHex(bcd);
}

std::string EMVbcd_to_asc(ByteView bcd, std::size_t digitCount) {
    return toHex(bcd).substr(0, digitCount);
}

std::uint8_t CharToBin(char character) {
    return hexDigit(character).value_or(0);
}

Bytes EMVAscToBcd(std::string_view text) {
    Bytes bcd((text.size() + 1) / 2);
    for (std::size_t i = 0; i < text.size(); ++i) bcd[i / 2] |= CharToBin(text[i]) << (i % 2 == 0 ? 4 : 0);
    return bcd;
}

Bytes EMVPinAscToBcd(std::string_view digits) {
    Bytes bcd = EMVAscToBcd(digits);
    if (digits.size() % 2 != 0) bcd.back() |= 0x0F;
    return bcd;
}

std::uint8_t EMVAscToByte(std::string_view text) {
    if (!std::ranges::all_of(text, isDigit)) return 0;
    std::uint8_t value = 0;
    for (const char digit : text) value = value * 10 + CharToBin(digit);
    return value;
}

bool EMVIsAscii(std::string_view text) {
    return std::ranges::all_of(asBytes(text), [](std::uint8_t byte) { return byte <= 0x80; });
}

std::uint8_t EMVCalcBcc(ByteView bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0u);
}

std::uint8_t EMVStrPos(std::string_view text, char character) {
    return std::min<std::size_t>(text.find(character), 255);
}

int EMVCheckDateFormat(ByteView date) {
    if (date.size() != 3 || !std::ranges::all_of(toHex(date), isDigit)) return 1;
    const int month = decimalOf(date[1]), day = decimalOf(date[2]);
    return month < 1 || month > 12 || day < 1 || day > (month == 2 ? 29 : 31);
}

bool EmvBcdSub(std::span<std::uint8_t> accumulator, ByteView operand) {
    return addSigned(accumulator, operand, -1);
}

bool EMVBcdAdd(std::span<std::uint8_t> accumulator, ByteView operand) {
    return addSigned(accumulator, operand, 1);
}

std::string compressedDigits(ByteView value) {
    std::string digits = EMVBcdToAsc(value);
    digits.erase(digits.find_last_not_of('F') + 1);
    return digits;
}

Bytes pboc_memxcpy(ByteView source) {
    return {source.rbegin(), source.rend()};
}

}  // namespace vantelo::businesslib::pboc
