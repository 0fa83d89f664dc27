#include "sandbox/server/Account.h"

#include <algorithm>

#include "sandbox/readers/CardReader.h"

namespace vantelo::sandbox {
namespace {

Account shop(const QString& description, const QString& username, const QString& name, const QString& serial) {
    const QString number = "86100000" + username.right(2);
    return {
        .description = description,
        .username = username,
        .customerNo = number,
        .merchants = {{name, number, serial}},
        .settlementCard = {"6222000000001234562", "中国工商银行北京东城支行", "102110100001", "110100"},
    };
}

}  // namespace

Merchant* Account::merchant(const QString& number) {
    const auto found = std::ranges::find(merchants, number, &Merchant::customerNo);
    return found == merchants.end() ? nullptr : &*found;
}

std::vector<Account> demoAccounts() {
    return {
        shop("岫澜蓝牙刷卡器", logins::kLibrary, "青禾便利店", serials::kLibrary),
        shop("ZEZOV 音频刷卡器", logins::kZezov, "南巷茶行", serials::kZezov),
        shop("ZEZOV 旧固件", logins::kZezovLegacy, "老街五金", serials::kZezovLegacy),
        shop("蔚岑蓝牙刷卡器", logins::kAldun, "云溪花店", serials::kAldun),
        {
            .description = "新商户，未绑定",
            .username = logins::kNewcomer,
            .customerNo = "8610000005",
            .legalPerson = "李四",
            .identityNo = "310101198807150022",
            .merchants = {{"日用百货", "8610000005"}},
            .appAuditStatus = "INIT",
        },
    };
}

}  // namespace vantelo::sandbox
