/*
 * Keeps one fixed table of bank names and codes and searches it from the top in either direction.
 */
#include "app/account/PickerBankCodes.h"

namespace vantelo {

std::span<const PickerBankCodes::Bank> PickerBankCodes::all() {
    // Static storage keeps the returned span valid after the call.
    static constexpr Bank kBanks[] = {
        {"中国银行", "BOC"},      {"中国工商银行", "ICBC"},     {"中国建设银行", "CCB"}, {"中国农业银行", "ABC"},
        {"中国民生银行", "CMBC"}, {"中国邮政储蓄银行", "PSBC"}, {"中国光大银行", "CEB"}, {"浦东发展银行", "SPDB"},
        {"北京银行", "BOB"},      {"华夏银行", "HXB"},          {"交通银行", "BCOM"},    {"招商银行", "CMB"},
        {"中信银行", "CITIC"},    {"平安银行", "SZPAB"},        {"兴业银行", "CIB"},     {"广发银行", "CGB"},
    };
    return kBanks;
}

QString PickerBankCodes::codeOf(const QString& name) {
    // The match is exact, so a shortened name finds nothing and yields null.
    for (const Bank& bank : all())
        if (name == bank.name) return bank.code;
    return {};
}

QString PickerBankCodes::nameOf(const QString& code) {
    for (const Bank& bank : all())
        if (code == bank.code) return bank.name;
    return {};
}

}  // namespace vantelo
