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
    Change change;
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
            if (!day) day = &byDate_[transDate];
            auto bill = InterfaceVO::diction2Bean<Bill>(records[at.bill].toObject());
            bill.transDate = transDate;
            bill.totalAmount = totalAmount;
            bill.instant = instantOf(date, bill.time);
            take(*day, std::move(bill), change);
        }
        // The rest of this day comes with the next call.
        if (at.bill < records.size()) break;
    }
    settle(change);
    return at.day >= transList.size();
}

void BillBook::add(BillBook&& page) {
    Change change;
    for (auto& [date, added] : page.byDate_) {
        Day& day = byDate_[date];
        for (Bill& bill : added.bills) take(day, std::move(bill), change);
    }
    page.clear();
    settle(change);
}

void BillBook::take(Day& day, Bill&& bill, Change& change) {
    if (day.bills.empty()) order_.push_back(&day);
    change.oldCounts.try_emplace(&day, day.bills.size());
    bill.copy = ++copies_;
    const Amount income = bill.isSuccessful() ? Amount::fromText(bill.amount) : Amount();
    day.income += income;
    if (!bill.externalId.isEmpty()) {
        const auto [held, isNew] = byId_.try_emplace(bill.externalId, Held{&day, bill.copy, income});
        if (!isNew) {
            Held& before = held->second;
            before.day->income = before.day->income - before.income;
            change.replacedIn.insert(before.day);
            change.replaced.insert(before.copy);
            before = {&day, bill.copy, income};
        }
    }
    day.bills.push_back(std::move(bill));
}

void BillBook::settle(Change& change) {
    // The copies read again go at once, each day walked once, whatever the number of them.
    bool isADayEmptied = false;
    for (Day* day : change.replacedIn) {
        const auto old = change.oldCounts.find(day);
        std::size_t kept = 0;
        std::size_t keptOld = 0;
        for (std::size_t index = 0; index < day->bills.size(); ++index) {
            if (change.replaced.contains(day->bills[index].copy)) continue;
            if (old != change.oldCounts.end() && index < old->second) ++keptOld;
            if (kept != index) day->bills[kept] = std::move(day->bills[index]);
            ++kept;
        }
        day->bills.resize(kept);
        if (old != change.oldCounts.end()) old->second = keptOld;
        if (kept == 0) {
            isADayEmptied = true;
            change.oldCounts.erase(day);
        }
    }
    if (isADayEmptied) {
        std::erase_if(order_, [](const Day* day) { return day->bills.empty(); });
        std::erase_if(byDate_, [](const auto& entry) { return entry.second.bills.empty(); });
    }

    // The page's bills of each day are put in order once and merged with those before, rather than each one inserted
    // into its place: the more bills a day already has, the dearer each insertion.
    for (const auto& [day, oldCount] : change.oldCounts) {
        const auto added = day->bills.begin() + static_cast<std::ptrdiff_t>(oldCount);
        std::ranges::stable_sort(added, day->bills.end(), std::greater(), &Bill::instant);
        if (added != day->bills.begin() && added != day->bills.end() && std::prev(added)->instant < added->instant)
            std::ranges::inplace_merge(day->bills, added, std::greater(), &Bill::instant);
    }
    if (!std::ranges::is_sorted(order_, std::greater(), newestOf))
        std::ranges::stable_sort(order_, std::greater(), newestOf);
}

void BillBook::clear() {
    order_.clear();
    byDate_.clear();
    byId_.clear();
}

}  // namespace vantelo
