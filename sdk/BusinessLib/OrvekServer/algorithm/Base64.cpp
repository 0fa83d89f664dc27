#include "sdk/BusinessLib/OrvekServer/algorithm/Base64.h"

namespace vantelo::businesslib {
namespace {

constexpr std::string_view base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kMaxTextLength = 100;

}  // namespace

Result<std::string> Encode_Base64(std::string_view text) {
    if (text.empty() || text.size() > kMaxTextLength) return {kBase64Refused};
    std::string encoded;
    unsigned bits = 0, bitCount = 0;
    for (const std::uint8_t byte : asBytes(text.substr(0, text.find('\0')))) {
        bits = bits << 8 | byte;
        for (bitCount += 8; bitCount >= 6; bitCount -= 6) encoded += base64[bits >> (bitCount - 6) & 63];
    }
    if (bitCount > 0) encoded += base64[bits << (6 - bitCount) & 63];
    while (encoded.size() % 4 != 0) encoded += '=';
    return {.value = encoded};
}

Result<> Decode_Base64(std::string_view text) {
    if (text.size() % 4 != 0) return {kBase64Refused};
    // The padding carries no bits: it is dropped, not decoded as a character outside the alphabet.
    for (int pad = 0; pad < 2 && text.ends_with('='); ++pad) text.remove_suffix(1);
    Bytes decoded;
    unsigned bits = 0, bitCount = 0;
    for (const char character : text) {
        const std::size_t value = base64.find(character);
        if (value == std::string_view::npos) return {kBase64Refused};
        bits = bits << 6 | value;
        for (bitCount += 6; bitCount >= 8; bitCount -= 8) decoded.push_back(bits >> (bitCount - 8) & 0xFF);
    }
    return {.value = decoded};
}

}  // namespace vantelo::businesslib
