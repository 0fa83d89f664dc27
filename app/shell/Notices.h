#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/core/NotificationCenter.h"

// The notifications that the shell takes part in. Those of a single road are declared with that road.
namespace vantelo {

// A merchant of the account, as the screens name one to each other. What is not known is null.
struct MerchantChoice {
    QString merchantName;
    QString posSn;
    QString customerNo;
    QString fee;
    QString upperLimit;
    QString mcc;
};

namespace notices {

// The merchant to work under has changed.
constexpr Notice<MerchantChoice> kChangeCustomer{"ChangeCustomer"};
// A payment has met a wallet or quick-payment merchant that the home screen did not know.
constexpr Notice<MerchantChoice> kAddCustomer{"AddCustomer"};
// A reader has been bound: its serial and customer number.
constexpr Notice<MerchantChoice> kAddDevices{"AddDevices"};
// Today's figures are out of date.
constexpr Notice<> kQueryBasicInfo{"QueryBasicInfo"};
// A settlement card has been bound on the way to a payment.
constexpr Notice<> kBindingCardState{"BindingCardStateNotification"};
// A push has arrived: its user information.
constexpr Notice<QJsonObject> kPayResultInfo{"payResultInfo"};

}  // namespace notices
}  // namespace vantelo
