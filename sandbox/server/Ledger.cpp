/*
 * Books charges in order and adds each to running totals by card and by login and day, so the
 * totals are read without a scan.
 */
#include "sandbox/server/Ledger.h"

#include <QRegularExpression>

#include "platform/core/Clock.h"

namespace vantelo::sandbox {

// 123405 fen gives 1234.05, and 5 fen gives 0.05.
QString yuanText(std::int64_t fen) {
    return QString::asprintf("%lld.%02lld", qint64{fen} / 100, qint64{fen} % 100);
}

std::optional<std::int64_t> fenOf(const QString& yuan) {
    // Decimals past the second must be zeros: 12.5 becomes 1250 and 12.500 passes, but 12.345 does
    // not. Twelve digits of yuan keep the result within 64 bits.
    static const QRegularExpression wholeFen(R"(\A(\d{1,12})(?:\.(\d{1,2})0*)?\z)");
    const QRegularExpressionMatch match = wholeFen.match(yuan);
    if (!match.hasMatch()) return std::nullopt;
    return (match.captured(1) + match.captured(2).leftJustified(2, '0')).toLongLong();
}

Charge& Ledger::book(Charge charge) {
    // The order matters: orderId is built from externalId, and the day's total below needs a valid
    // time.
    if (charge.externalId.isEmpty()) charge.externalId = nextExternalId();
    if (charge.orderId.isEmpty()) charge.orderId = "90" + charge.externalId;
    if (!charge.time.isValid()) charge.time = Clock::now();
    takenFromCard_[charge.pan] += charge.amountFen;
    takenOnDay_[{charge.username, charge.time.date()}] += charge.amountFen;
    return charges_.emplace_back(std::move(charge));
}

Charge* Ledger::find(const QString& username, const QString& externalId) {
    // Searches from the latest booking back.
    for (auto charge = charges_.rbegin(); charge != charges_.rend(); ++charge)
        if (charge->externalId == externalId && charge->username == username) return &*charge;
    return nullptr;
}

std::int64_t Ledger::takenToday(const QString& username) const {
    return takenOnDay_.value({username, Clock::now().date()});
}

std::int64_t Ledger::takenFrom(const QString& pan) const {
    return takenFromCard_.value(pan);
}

// The totals stay, so takenToday() and takenFrom() still count charges that find() no longer sees.
void Ledger::forgetOldest(std::size_t kept) {
    while (charges_.size() > kept) charges_.pop_front();
}

// The numbering is not reset, so later charges continue the count.
void Ledger::clear() {
    charges_.clear();
    takenFromCard_.clear();
    takenOnDay_.clear();
}

QString Ledger::nextExternalId() {
    return Clock::now().toString("yyMMdd") + QString::asprintf("%06d", ++lastNumber_);
}

}  // namespace vantelo::sandbox
