#include "app/records/BillBook.h"

#include <QDate>
#include <algorithm>
#include <limits>

namespace vantelo {
namespace {

std::int64_t instantOf(const QDate& date, const QString& timeOfDay) {
    constexpr std::int64_t kDayOf1970 = 2440588;
    constexpr std::int64_t kSecondsADay = 24 * 60 * 60;
    const QTime time = QTime::fromString(timeOfDay, Qt::ISODate);
    // Only the order matters, and read as UTC no hour is ever skipped or repeated.
    return date.isValid() && time.isValid()
               ? (date.toJulianDay() - kDayOf1970) * kSecondsADay + time.msecsSinceStartOfDay() / 1000
               : 0;
}

std::int64_t newestOf(const BillBook::Day* day) {
    return day->bills.front().instant;
}

}  // namespace

void BillBook::add(const QJsonArray& transList) {
    PageCursor at;
    add(transList, at, std::numeric_limits<qsizetype>::max());
}

bool BillBook::add(const QJsonArray& transList, PageCursor& at, qsizetype most) {
    // Each day of the page, and how many bills it had before.
    std::map<Day*, std::size_t> oldCounts;
    qsizetype taken = 0;
    for (; at.day < transList.size() && taken < most; ++at.day, at.bill = 0) {
        const QJsonValue entry = transList[at.day];
        const QString transDate = InterfaceVO::textOf(entry["transDate"]);
        if (transDate.isNull()) continue;
        const QString totalAmount = InterfaceVO::textOf(entry["totalAmount"]);
        const QDate date = QDate::fromString(transDate, Qt::ISODate);
        const QJsonArray records = entry["transListByDay"].toArray();
        Day* day = nullptr;
        for (; at.bill < records.size() && taken < most; ++at.bill, ++taken) {
            if (!day) {
                day = &byDate_[transDate];
                if (day->bills.empty()) order_.push_back(day);
                oldCounts.try_emplace(day, day->bills.size());
            }
            auto bill = InterfaceVO::diction2Bean<Bill>(records[at.bill].toObject());
            bill.transDate = transDate;
            bill.totalAmount = totalAmount;
            bill.instant = instantOf(date, bill.time);
            if (bill.isSuccessful()) day->income += Amount::fromText(bill.amount);
            day->bills.push_back(std::move(bill));
        }
        // The rest of this day comes with the next call.
        if (at.bill < records.size()) break;
    }
    settle(oldCounts);
    return at.day >= transList.size();
}

void BillBook::add(BillBook&& page) {
    std::map<Day*, std::size_t> oldCounts;
    for (auto& [date, added] : page.byDate_) {
        Day& day = byDate_[date];
        if (day.bills.empty()) order_.push_back(&day);
        oldCounts.try_emplace(&day, day.bills.size());
        std::ranges::move(added.bills, std::back_inserter(day.bills));
        day.income += added.income;
    }
    page.clear();
    settle(oldCounts);
}

void BillBook::settle(const std::map<Day*, std::size_t>& oldCounts) {
    // The page's bills of each day are put in order once and merged with those before, rather than each one inserted
    // into its place: the more bills a day already has, the dearer each insertion.
    for (const auto& [day, oldCount] : oldCounts) {
        const auto added = day->bills.begin() + static_cast<std::ptrdiff_t>(oldCount);
        std::ranges::stable_sort(added, day->bills.end(), std::greater(), &Bill::instant);
        if (added != day->bills.begin() && std::prev(added)->instant < added->instant)
            std::ranges::inplace_merge(day->bills, added, std::greater(), &Bill::instant);
    }
    if (!std::ranges::is_sorted(order_, std::greater(), newestOf))
        std::ranges::stable_sort(order_, std::greater(), newestOf);
}

void BillBook::clear() {
    order_.clear();
    byDate_.clear();
}

}  // namespace vantelo
