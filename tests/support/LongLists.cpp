/*
 * Builds large JSON replies whose rows follow from their index alone, so a test can work out what
 * any row holds. Each list is filled in a loop and handed to bodyOf, which wraps it in the common
 * envelope. Names come from merchantName, so equal indexes give equal names across lists, save
 * where rates puts in the online merchant.
 */
#include "tests/support/LongLists.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vantelo::longLists {
namespace {

QByteArray bodyOf(QJsonObject data) {
    // The code stands at both levels, in responseData and again in the data inside it.
    data["code"] = "0";
    return QJsonDocument(QJsonObject{{"responseData", QJsonObject{{"code", "0"}, {"data", data}}}})
        .toJson(QJsonDocument::Compact);
}

QString capOf(int index) {
    // Rows 0, 3, 6 and so on are capped; the others carry the field with an empty string, not
    // without it.
    return index % 3 == 0 ? "26" : "";
}

}  // namespace

QString merchantName(int index) {
    // Padded to five digits: 42 gives 分店00042号.
    return QString("分店%1号").arg(index, 5, 10, QChar('0'));
}

QByteArray merchants(int count) {
    QJsonArray list;
    for (int index = 0; index < count; ++index)
        list.append(QJsonObject{{"merchantName", merchantName(index)},
                                {"customerNo", QString::number(8620000000 + index)},
                                {"posSn", index % 2 == 0 ? QString("0411%1").arg(index, 8, 10, QChar('0')) : QString()},
                                {"fee", "0.0060"},
                                {"upperLimitFee", capOf(index)},
                                {"mcc", "5499"}});
    return bodyOf({{"merchantList", list}});
}

QByteArray rates(int count) {
    QJsonArray list;
    for (int index = 0; index < count; ++index)
        list.append(QJsonObject{{"merchartName", index % 7 == 0 ? QString("微信商户") : merchantName(index)},
                                {"fee", "0.0060"},
                                {"upperLimitFee", capOf(index)},
                                {"dayLimitBalance", "50000.00"},
                                {"duration", "T+1"}});
    return bodyOf({{"mapList", list}});
}

QByteArray bills(int count) {
    constexpr int kPerDay = 1'000;
    QJsonArray days;
    // 2500 bills make three days of 1000, 1000 and 500, dated 15, 14 and 13 June: newest day
    // first.
    for (int first = 0; first < count; first += kPerDay) {
        QJsonArray list;
        // One bill a minute from 06:00 puts the thousandth at 22:39. More than 1080 a day would
        // run past midnight and break the ascending order.
        for (int bill = 0; bill < std::min(kPerDay, count - first); ++bill)
            list.append(QJsonObject{{"amount", "8.00"},
                                    {"externalId", QString::number(first + bill)},
                                    {"pan", "6217000000009134"},
                                    {"type", "1"},
                                    {"status", "交易成功"},
                                    {"time", QTime(6, 0).addSecs(bill * 60).toString("HH:mm:ss")},
                                    {"bankInfo", "CCB"}});
        days.append(QJsonObject{{"transDate", QDate(2026, 6, 15).addDays(-first / kPerDay).toString(Qt::ISODate)},
                                {"totalAmount", "8000.00"},
                                {"transListByDay", list}});
    }
    return bodyOf({{"totalPage", "1"}, {"transList", days}});
}

QByteArray changeRequests(int count) {
    QJsonArray list;
    for (int index = 0; index < count; ++index) {
        // Index 0 is audited too, so any list that is not empty has at least one such row.
        const bool isAudited = index % 1'000 == 0;
        list.append(QJsonObject{{"BILL_STATUS", isAudited ? "AUDITING" : "REJECT"},
                                {"ID", QString::number(index)},
                                {"FULL_NAME", merchantName(index)},
                                {"REMARK", isAudited ? "" : "户名不符"}});
    }
    return bodyOf({{"list", list}});
}

}  // namespace vantelo::longLists
