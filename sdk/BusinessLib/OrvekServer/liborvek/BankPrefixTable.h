#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// The issuers' card-number prefixes, grouped by the range of a card's first six digits.
namespace vantelo::businesslib {

struct BankPrefix {
    std::string_view prefix, name;
};

// A group holds the cards whose first six digits, compared as text, come below `last`, or up to it if `includesLast`.
// Its rows end with one whose prefix and name are empty.
struct BankGroup {
    std::string_view last;
    bool includesLast;
    std::span<const BankPrefix> rows;
};

inline constexpr std::size_t kBankGroupCount = 37;
extern const BankGroup kBankGroups[kBankGroupCount];

// The group that holds cards beginning with these six characters; null above the last.
const BankGroup* bankGroupOf(std::string_view firstSix);

}  // namespace vantelo::businesslib
