#pragma once

#include <QJsonObject>

#include "app/account/AccountDetailModel.h"

namespace vantelo {

// A merchant of a user's account that can be archived, each field under its name.
struct AccountInfoModel : AccountDetailModel {
    QJsonObject encode() const;
    static AccountInfoModel decode(const QJsonObject& archive);
};

}  // namespace vantelo
