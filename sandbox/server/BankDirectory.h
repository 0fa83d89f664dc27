#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vantelo::sandbox {

struct BankBranch {
    QString bankCode;
    QString cityCode;
    QString name;
    // The bank's three digits, the city's four and a serial of five.
    QString alliedBankCode;
};

// The made-up branches of the banks. The largest cities have every bank; the others only the nationwide ones.
namespace BankDirectory {

QList<BankBranch> branches(const QString& bankCode, const QString& cityCode);
std::optional<BankBranch> find(const QString& alliedBankCode);

}  // namespace BankDirectory

}  // namespace vantelo::sandbox
