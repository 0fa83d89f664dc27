#include "app/records/BillBook.h"

#include <QDateTime>
#include <algorithm>

namespace vantelo {
namespace {

std::int64_t instantOf(const Bill& bill) {
    const QDate date = QDate::fromString(bill.transDate, Qt::ISODate);
    const QTime time = QTime::fromString(bill.time, Qt::ISODate);
    // Only the order matters, and read as UTC no hour is ever skipped or repeated.
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() : 0;
}

std::int64_t newestOf(const BillBook::Day* day) {
    return day->bills.front().instant;
}

}  // namespace

void BillBook::add(const QJsonArray& transList) {
    for (const QJsonValue entry : transList) {
        for (const QJsonValue record : entry["transListByDay"].toArray()) {
            auto bill = InterfaceVO::diction2Bean<Bill>(record.toObject());
            bill.transDate = InterfaceVO::textOf(entry["transDate"]);
            bill.totalAmount = InterfaceVO::textOf(entry["totalAmount"]);
            bill.instant = instantOf(bill);
            if (!bill.transDate.isNull()) file(std::move(bill));
        }
    }
    if (!std::ranges::is_sorted(order_, std::greater(), newestOf))
        std::ranges::stable_sort(order_, std::greater(), newestOf);
}

void BillBook::file(Bill bill) {
    Day& day = byDate_[bill.transDate];
    if (day.bills.empty()) order_.push_back(&day);
    if (bill.isSuccessful()) day.income += Amount::fromText(bill.amount);
    const auto place = std::ranges::upper_bound(day.bills, bill.instant, std::greater(), &Bill::instant);
    day.bills.insert(place, std::move(bill));
}

void BillBook::clear() {
    order_.clear();
    byDate_.clear();
}

}  // namespace vantelo
