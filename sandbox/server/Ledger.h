#pragma once

#include <QDateTime>
#include <QHash>
#include <deque>
#include <optional>

namespace vantelo::sandbox {

// Yuan with two decimals, and back; nothing for a text that is not a whole number of fen.
QString yuanText(std::int64_t fen);
std::optional<std::int64_t> fenOf(const QString& yuan);

// A payment that the acquirer has taken.
struct Charge {
    enum class Type { Card = 1, Quick, WeChat, Alipay, Baidu, Jd };

    Type type = Type::Card;
    std::int64_t amountFen = 0;
    QString username;
    QString customerNo;
    QString merchantName;
    QString prdtName;
    QString coordinate;
    QString posSn;
    QString pan;
    QString bankCode;
    // The signature: a PNG in Base64.
    QString sign;
    // The wallet's own number.
    QString transactionId;
    bool isWithdrawn = false;

    // Given by the ledger, where they are still empty.
    QString externalId;
    QString orderId;
    QDateTime time;
};

// The charges, oldest first, from which bills, slips and limits come, and what has been taken in all. A card's balance
// is what it was issued with less every charge ever made to its number, and a merchant's day counts every charge of
// that day: both are running totals, kept as charges are booked, so they cost the same however long the list grows, and
// forgetting old charges to keep the list short gives nothing back.
class Ledger {
public:
    using Charges = std::deque<Charge>;

    Charge& book(Charge charge);
    // Null for an unknown number or another user's. The amount of a charge is not for changing.
    Charge* find(const QString& username, const QString& externalId);
    std::int64_t takenToday(const QString& username) const;
    // By card number, since the day the card was issued.
    std::int64_t takenFrom(const QString& pan) const;
    QString nextExternalId();

    // Keeps only the newest charges in the list; what the others took stays taken.
    void forgetOldest(std::size_t kept);
    // A ledger that has taken nothing yet; the numbers go on.
    void clear();

    Charges::const_iterator begin() const { return charges_.begin(); }
    Charges::const_iterator end() const { return charges_.end(); }
    std::size_t size() const { return charges_.size(); }
    bool empty() const { return charges_.empty(); }
    const Charge& at(std::size_t index) const { return charges_.at(index); }
    const Charge& back() const { return charges_.back(); }

private:
    Charges charges_;
    QHash<QString, std::int64_t> takenFromCard_;
    QHash<std::pair<QString, QDate>, std::int64_t> takenOnDay_;
    int lastNumber_ = 0;
};

}  // namespace vantelo::sandbox
