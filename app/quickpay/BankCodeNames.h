#pragma once

#include <QColor>
#include <QJsonValue>
#include <QString>

namespace vantelo {

// How a card's bank is shown. What is not to be shown is null, or an invalid colour.
struct BankLook {
    QString name;
    // For a BankBadge.
    QString logo;
    QColor color;
};

// The banks behind the codes by which the app server names the issuer of a saved or certified card.
class BankCodeNames {
public:
    static constexpr char kUnknownBank[] = "UNKNOWNBANK";

    // A code outside the table stands for itself.
    static BankLook lookUp(const QString& code);
    // For a record's raw "bankInfo", where null (a bank unknown to the server) differs from absent.
    static BankLook lookOf(const QJsonValue& bankInfo);
};

}  // namespace vantelo
