#pragma once

#include "sdk/BusinessLib/Result.h"

// RFC 4648, section 4.
namespace vantelo::businesslib {

inline constexpr int kBase64Refused = 255;

// Takes a text of 1 to 100 bytes, which ends at its first zero byte.
Result<std::string> Encode_Base64(std::string_view text);
Result<> Decode_Base64(std::string_view text);

}  // namespace vantelo::businesslib
