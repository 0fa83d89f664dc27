#include "readers/aldun/Transactioninfo.h"

#include "platform/core/Clock.h"

namespace vantelo::aldun {
namespace {

QString withLength(const QString& hex) {
    return QString::asprintf("%02x", static_cast<int>(hex.size() / 2)) + hex;
}

}  // namespace

void Transactioninfo::inits() {
    const QDateTime now = Clock::now();
    setDate(now.toString("yyMMdd"));
    setTime(now.toString("HHmmss"));
    setType("00");
    setCurrencyCode("0156");
}

void Transactioninfo::setCurrencyCode(const QString& code) {
    currencyCode_ = "5F2A" + withLength(code);
}

void Transactioninfo::setTransactionNum(const QString& number) {
    transactionNum_ = number.size() < 2 ? QString("") : "9F41" + withLength(number);
}

QString Transactioninfo::getString() const {
    return withLength(date_ + time_ + type_ + currencyCode_);
}

}  // namespace vantelo::aldun
