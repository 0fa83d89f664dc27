/*
 * Turns a bank code from the server into the name, logo and colour to show. lookOf sorts out a
 * JSON null and hands the rest as text to lookUp, which searches the table.
 */
#include "app/quickpay/BankCodeNames.h"

#include "app/net/InterfaceVO.h"

namespace vantelo {
namespace {

constexpr QColor kRedCard(205, 87, 70);
constexpr QColor kBlueCard(77, 134, 208);
constexpr QColor kGreenCard(68, 196, 145);
constexpr QColor kGreyCard(221, 221, 221);

struct Bank {
    const char* code;
    const char* name;
    QColor color;
};

// Codes are compared whole, so CMB never matches CMBC, and none occurs twice, so the order is
// free.
constexpr Bank kBanks[] = {
    {"BJRCB", "北京农村商业银行", kRedCard},
    {"HZCB", "杭州市商业银行", kBlueCard},
    {"ABC", "中国农业银行", kGreenCard},
    {"BOB", "北京银行", kRedCard},
    {"CCB", "中国建设银行", kBlueCard},
    {"CIB", "兴业银行", kBlueCard},
    {"CITIC", "中信银行", kRedCard},
    {"CMB", "招商银行", kRedCard},
    {"CMBC", "中国民生银行", kGreenCard},
    {"GDB", "广东发展银行", kRedCard},
    {"SHB", "上海银行", kBlueCard},
    {"HXB", "华夏银行", kRedCard},
    {"ICBC", "中国工商银行", kRedCard},
    {"JSB", "江苏银行", kBlueCard},
    {"NBCB", "宁波银行", kRedCard},
    {"NJCB", "南京银行", kRedCard},
    {"PSBC", "中国邮政储蓄银行", kGreenCard},
    {"SDB", "深圳发展银行", kBlueCard},
    {"SPDB", "浦东发展银行", kBlueCard},
    {"SZPAB", "平安银行", kRedCard},
    {"BOC", "中国银行", kRedCard},
    {"JZB", "锦州银行", kRedCard},
    {"BCOM", "交通银行", kRedCard},
    {"CEB", "中国光大银行", kBlueCard},
    {"FOREIGNBANK", "外国银行", kBlueCard},
};

}  // namespace

BankLook BankCodeNames::lookUp(const QString& code) {
    // Only a null string shows nothing; an empty one that isn't null goes on to the table.
    if (code.isNull()) return {};
    // A second code for the same bank; the look carries BCOM as its logo.
    if (code == u"BCM") return lookUp("BCOM");
    for (const Bank& bank : kBanks)
        if (code == bank.code) return {bank.name, bank.code, bank.color};
    return {code, kUnknownBank, kRedCard};
}

BankLook BankCodeNames::lookOf(const QJsonValue& bankInfo) {
    // An absent value is undefined, not null, and so takes the path below.
    if (bankInfo.isNull()) return {.logo = kUnknownBank, .color = kGreyCard};
    return lookUp(InterfaceVO::textOf(bankInfo));
}

}  // namespace vantelo
