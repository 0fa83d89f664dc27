#pragma once

#include <QDateTime>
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

// Every charge, oldest first. Bills, slips and limits all come from here.
class Ledger : public std::deque<Charge> {
public:
    Charge& book(Charge charge);
    // Null for an unknown number or another user's.
    Charge* find(const QString& username, const QString& externalId);
    std::int64_t takenToday(const QString& username) const;
    // By card number, since the day the card was issued.
    std::int64_t takenFrom(const QString& pan) const;
    QString nextExternalId();

private:
    int lastNumber_ = 0;
};

}  // namespace vantelo::sandbox
