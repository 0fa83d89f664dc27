#pragma once

#include <QString>

namespace vantelo {

// One merchant of a user's account.
struct AccountDetailModel {
    QString telphone;
    QString posSn;
    QString merchantName;
    QString customerNo;
    QString fee;
    QString upperLimit;
    // It is the user's default.
    bool isSelected = false;

    bool operator==(const AccountDetailModel&) const = default;
};

}  // namespace vantelo
