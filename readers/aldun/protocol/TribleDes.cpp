#include "readers/aldun/protocol/TribleDes.h"

#include "readers/aldun/protocol/Des.h"
#include "readers/aldun/protocol/Hex.h"

namespace vantelo::aldun {
namespace {

std::string onTexts(decltype(&tdeaEncrypt) cipher, std::string_view data, std::string_view key) {
    const auto result = cipher(TribleDes::hexStr2Data(data), TribleDes::hexStr2Data(key), TdeaKeyType::TwoKey);
    return result ? bytesToHex(*result) : std::string();
}

}  // namespace

std::string TribleDes::encData(std::string_view data, std::string_view mainKey) {
    return onTexts(tdeaEncrypt, data, mainKey);
}

std::string TribleDes::decData(std::string_view data, std::string_view mainKey) {
    return onTexts(tdeaDecrypt, data, mainKey);
}

std::string TribleDes::lisan(std::string_view data, std::string_view mainKey) {
    const std::string left = encData(data, mainKey);
    if (left.empty()) return {};
    Bytes complement = hexStr2Data(data.substr(0, 2 * kDesBlock));
    for (std::uint8_t& byte : complement) byte ^= 0xFF;
    return left + encData(bytesToHex(complement), mainKey);
}

Bytes TribleDes::hexStr2Data(std::string_view text) {
    const auto nibble = [](char digit) { return hexDigit(digit).value_or(digit - 'a' + 10); };
    Bytes bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = nibble(text[2 * i]) * 16 + nibble(text[2 * i + 1]);
    return bytes;
}

}  // namespace vantelo::aldun
