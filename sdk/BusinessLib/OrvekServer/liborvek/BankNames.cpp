#include "sdk/BusinessLib/OrvekServer/liborvek/BankNames.h"

#include <algorithm>

#include "platform/core/Bytes.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/BankPrefixTable.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kMinPanLength = 10;
constexpr std::size_t kGroupDigits = 6;
constexpr std::string_view kOtherBank = "其他银行类卡";

// The longer and shorter prefixes are exceptions to the six-digit ones, so they are tried first.
std::string_view nameIn(const BankGroup& group, std::string_view pan) {
    for (const bool sixDigits : {false, true}) {
        for (const BankPrefix& row : group.rows) {
            if (row.prefix.empty()) break;
            if ((row.prefix.size() == kGroupDigits) == sixDigits && pan.starts_with(row.prefix)) return row.name;
        }
    }
    return kOtherBank;
}

}  // namespace

const BankGroup* bankGroupOf(std::string_view firstSix) {
    const auto holds = [firstSix](const BankGroup& group) {
        return firstSix < group.last || (group.includesLast && firstSix == group.last);
    };
    const auto group = std::ranges::find_if(kBankGroups, holds);
    return group == std::end(kBankGroups) ? nullptr : group;
}

std::optional<std::string> Bank_Api_GetBankName(std::string_view pan) {
    if (pan.size() < kMinPanLength) {
        BUSINESS_LOG("error pan(%s)\r\n", kWithheld);
        return std::nullopt;
    }
    const BankGroup* group = bankGroupOf(pan.substr(0, kGroupDigits));
    return toHex(asBytes(group ? nameIn(*group, pan) : kOtherBank));
}

}  // namespace vantelo::businesslib
