#pragma once

#include <QMap>
#include <QStringList>
#include <optional>

// What the callers of the reader cores hand in. A null text or an empty optional is left out of the command.
// Time-outs are in seconds; order ids, random numbers and keys are hexadecimal text.
namespace vantelo::zezov {

inline constexpr int kDefaultTimeout = 120;

namespace transaction {
inline constexpr int kGoods = 0;
inline constexpr int kServices = 1;
inline constexpr int kCashback = 2;
inline constexpr int kInquiry = 3;
inline constexpr int kTypeCount = 7;

constexpr bool isKnown(int type) {
    return type >= 0 && type < kTypeCount;
}
constexpr int orGoods(int type) {
    return isKnown(type) ? type : kGoods;
}
}  // namespace transaction

struct AmountInput {
    // In major units, with "." or "," as the decimal point.
    QString amount;
    QString cashbackAmount;
    // ISO 4217, numeric.
    QString currencyCode;
    // The glyphs that a keypad reader shows before the amount.
    std::optional<QList<int>> currencyCharacters;
    // 0 to 6; the legacy core gets it as its GlobalEmvEnum value.
    int transactionType = transaction::kGoods;
};

struct CheckCardInput {
    // 1 stripe only, 2 chip only, else both.
    std::optional<int> checkCardMode;
    std::optional<int> checkCardTimeout;
    QString orderID;
    QString randomNumber;
    std::optional<int> pinEntryTimeout;
    std::optional<bool> requirePinEntry;
};

struct EmvCardDataInput {
    std::optional<bool> autoSelectApplication;
    std::optional<int> checkCardTimeout;
};

struct StartEmvInput {
    std::optional<int> emvOption;
    // yyMMddHHmmss.
    QString terminalTime;
    std::optional<int> transactionType;
    std::optional<int> checkCardTimeout;
    std::optional<int> setAmountTimeout;
    std::optional<int> selectApplicationTimeout;
    std::optional<int> finalConfirmTimeout;
    std::optional<int> pinEntryTimeout;
    std::optional<int> onlineProcessTimeout;
    QString orderID;
    QString randomNumber;
};

struct InputAmountMode {
    QString currencyCode;
    QList<int> currencyCharacters;
};

struct SessionKeyInput {
    QString encSK;
    QString kcv;
    std::optional<int> index;
};

// Each entry is a key index, a date-time field and an APDU. The answers come back under the same keys.
using ApduBatch = QMap<QString, QStringList>;

}  // namespace vantelo::zezov
