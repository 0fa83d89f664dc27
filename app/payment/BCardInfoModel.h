#pragma once

#include <QByteArray>
#include <optional>

#include "app/net/Records.h"
#include "platform/core/Shared.h"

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
        static Shared<BCardInfoModel> model([] { return new BCardInfoModel; });
        return *model;
    }
    static void clear() { shareInterface() = {}; }
};

}  // namespace vantelo
