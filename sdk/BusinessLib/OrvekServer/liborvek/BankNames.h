#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantelo::businesslib {

// The issuer and kind of a card, as the hexadecimal text of its UTF-8 name. Nothing for fewer than 10 digits.
std::optional<std::string> Bank_Api_GetBankName(std::string_view pan);

}  // namespace vantelo::businesslib
