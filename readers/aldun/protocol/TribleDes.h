#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::aldun {

// Two-key triple DES on hexadecimal texts. A short key, or data that are not whole blocks, give an empty text.
class TribleDes {
public:
    static std::string encData(std::string_view data, std::string_view mainKey);
    static std::string decData(std::string_view data, std::string_view mainKey);
    // Key diversification: the enciphered data, then the enciphered complement of their first block.
    static std::string lisan(std::string_view data, std::string_view mainKey);

    // Whatever is no digit and no capital A to F counts as a lower-case letter.
    static Bytes hexStr2Data(std::string_view text);
};

}  // namespace vantelo::aldun
