#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace vantelo::sandbox {

struct Merchant {
    QString name;
    QString customerNo;
    QString posSn = "";
    QString fee = "0.0060";
    QString upperLimitFee = "";
    QString mcc = "5499";
};

struct SettlementCard {
    QString pan;
    QString bankInfo;
    QString alliedBankCode;
    QString cityCode;
};

// One login and all that the acquirer knows of it.
struct Account {
    // What the panel says of it.
    QString description;
    QString username;
    QString password = "123456";
    QString customerNo;
    QString legalPerson = "张三";
    QString identityNo = "110101199003070011";
    QString agentNo = "8600000001";
    QList<Merchant> merchants;

    std::int64_t dayLimitFen = 500'000'00;
    std::int64_t maxAmountFen = 100'000'00;
    std::int64_t systemLimitFen = 50'000'00;

    SettlementCard settlementCard;
    QString appAuditStatus = "TRUE";
    QString appAuditMsg;

    // Null when there is none.
    Merchant* merchant(const QString& number);
};

// The demo logins.
namespace logins {
inline constexpr char kLibrary[] = "13800000001";
inline constexpr char kZezov[] = "13800000002";
inline constexpr char kZezovLegacy[] = "13800000003";
inline constexpr char kAldun[] = "13800000004";
// No reader or settlement card yet.
inline constexpr char kNewcomer[] = "13800000005";
}  // namespace logins

std::vector<Account> demoAccounts();

}  // namespace vantelo::sandbox
