#pragma once

#include <QByteArray>
#include <optional>

#include "app/net/Records.h"

namespace vantelo {

// What the card screens note of the payment under way. It is kept in memory only, and never holds a PIN.
struct BCardInfoModel {
    enum TransactionType { kNone = 0, kTopUp = 1, kSavedQuickCard = 100 };

    TransactionType tType = kNone;
    // The signature, as a PNG.
    QByteArray dSignImg;
    // The saved card that was chosen for a quick payment.
    std::optional<NoCardConstanceVO> bankNum;

    static BCardInfoModel& shareInterface() {
        static auto* model = new BCardInfoModel;
        return *model;
    }
    static void clear() { shareInterface() = {}; }
};

}  // namespace vantelo
