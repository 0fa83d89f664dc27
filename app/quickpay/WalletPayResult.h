#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "platform/core/NotificationCenter.h"

namespace vantelo {

// One wallet payment, as a push, the Alipay query or the bill list reports it. What is not known is null.
struct WalletPayResult {
    // In yuan.
    QString cash_fee;
    QString externalId;
    QString transaction_id;
    QString time_end;
    QString status;
    QString result_code;
    QString remark;

    bool isSuccess() const { return result_code == u"SUCCESS"; }
};

// A push that reports a wallet payment.
struct WalletPush {
    QString walletWord;
    WalletPayResult result;

    // Nothing for a push about something else, or one that only says that the session is over.
    static std::optional<WalletPush> read(const QJsonObject& userInfo);
};

namespace notices {

// The query has found an Alipay order paid.
constexpr Notice<WalletPayResult> kAliPay{"aliPay"};

}  // namespace notices
}  // namespace vantelo
