#pragma once

#include <QString>

namespace vantelo::aldun {

// The EMV data of one card read. Setters take the hexadecimal value; getters give it with its tag and length.
class Transactioninfo {
public:
    // A purchase in yuan, now.
    Transactioninfo() { inits(); }
    void inits();

    void setDate(const QString& yyMMdd) { date_ = "9A03" + yyMMdd; }
    void setTime(const QString& HHmmss) { time_ = "9F2103" + HHmmss; }
    void setType(const QString& type) { type_ = "9C01" + type; }
    void setCurrencyCode(const QString& code);
    void setTransactionNum(const QString& number);
    // yyyyMMddHHmmss, for the control modes that do not take the phone's clock.
    void setDateTimeString(const QString& digits) { dateTimeString_ = digits; }

    const QString& date() const { return date_; }
    const QString& time() const { return time_; }
    const QString& type() const { return type_; }
    const QString& currencyCode() const { return currencyCode_; }
    const QString& transactionNum() const { return transactionNum_; }
    const QString& dateTimeString() const { return dateTimeString_; }

    // The block that goes to the reader: a length byte, then date, time, type and currency.
    QString getString() const;

private:
    QString date_;
    QString time_;
    QString type_;
    QString currencyCode_;
    QString transactionNum_;
    QString dateTimeString_;
};

}  // namespace vantelo::aldun
