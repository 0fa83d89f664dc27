#pragma once

#include <QByteArray>
#include <QString>

// The replies of a server that lists far more than any merchant has, each of so many rows: the merchants of a login,
// their rates, and one page of bills.
namespace vantelo::longLists {

QString merchantName(int index);
// Every other merchant has a reader of the library's family; every third has a cap.
QByteArray merchants(int count);
// Every seventh is an online merchant's.
QByteArray rates(int count);
// A thousand a day, each day's oldest first, as a server may list them.
QByteArray bills(int count);
// Requests to change the settlement card: one in a thousand audited, the rest rejected as 户名不符.
QByteArray changeRequests(int count);

}  // namespace vantelo::longLists
