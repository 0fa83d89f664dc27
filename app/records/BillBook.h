#pragma once

#include <QJsonArray>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "app/net/Records.h"
#include "app/shell/Amount.h"

namespace vantelo {

struct Bill : OrdersVO {
    bool isSuccessful() const { return status == u"交易成功"; }
    // Paid by card, through a reader or typed in, and not from a wallet.
    bool hasSlip() const { return type == u"1" || type == u"2"; }
    QString dateTime() const { return transDate + ' ' + time; }

    // Seconds since 1970; 0 when the date and time cannot be read.
    std::int64_t instant = 0;
    // Which copy of its bill this is, in the order the book took them.
    std::uint64_t copy = 0;
};

// The bills loaded so far, by day and newest first. A page is merged in, so a long list does not make it dearer.
//
// A bill with an `externalId` is held once: the server's list moves down a row with each payment taken while the
// merchant reads it, so that a later page may begin with bills of the one before. The copy read last is kept, and its
// income counted once. Bills without one are kept as they come.
class BillBook {
public:
    struct Day {
        std::vector<Bill> bills;
        // Of the successful bills above, whatever the server says of the whole day.
        Amount income;
    };

    // Where the reading of a page has got to.
    struct PageCursor {
        qsizetype day = 0;
        qsizetype bill = 0;
    };

    BillBook() = default;
    // The days are kept by their place in the book, which a copy would not carry over.
    BillBook(const BillBook&) = delete;
    BillBook& operator=(const BillBook&) = delete;
    BillBook(BillBook&&) = default;
    BillBook& operator=(BillBook&&) = default;

    // Takes the "transList" of one page. Bills without a date are left out.
    void add(const QJsonArray& transList);
    // Takes the next `most` bills of the page from where the cursor stands, and moves it on; true once the page is
    // all taken. The bills so far are in order after each call.
    bool add(const QJsonArray& transList, PageCursor& at, qsizetype most);
    // Takes the bills of a page that was read into a book of its own, as if they had been read into this one.
    void add(BillBook&& page);
    void clear();

    int dayCount() const { return static_cast<int>(order_.size()); }
    const Day& day(int index) const { return *order_[index]; }

private:
    // What a merge has changed: of each day given bills, how many it had before; and the copies of bills read again.
    struct Change {
        std::map<Day*, std::size_t> oldCounts;
        std::set<Day*> replacedIn;
        std::set<std::uint64_t> replaced;
    };

    void take(Day& day, Bill&& bill, Change& change);
    // Takes away the copies read again, then puts in order the bills that the days were given after the counts
    // before, and the days among them.
    void settle(Change& change);

    std::map<QString, Day> byDate_;
    std::vector<const Day*> order_;
    // The day and copy of each bill held by its identity.
    struct Held {
        Day* day;
        std::uint64_t copy;
        // What it adds to its day's income.
        Amount income;
    };
    std::unordered_map<QString, Held> byId_;
    std::uint64_t copies_ = 0;
};

}  // namespace vantelo
