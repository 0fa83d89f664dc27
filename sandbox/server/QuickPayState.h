#pragma once

#include <QMap>
#include <QString>
#include <algorithm>
#include <vector>

#include "sandbox/cards/Card.h"
#include "sandbox/server/Ledger.h"

namespace vantelo::sandbox {

// The cards that logins saved for quick payments, and the orders that wait for their SMS codes. Kept in the server's
// state.
struct QuickPayState {
    struct SavedCard {
        QString id;
        QString username;
        const Card* card;
        QString name;
        QString tel;
    };
    // It is charged once its SMS code comes back.
    struct Order {
        Charge charge;
        SavedCard card;
        QString code;
        int attempts = 0;
    };

    SavedCard* saved(const QString& username, const Card* card) {
        const auto found = std::ranges::find_if(
            cards, [&](const SavedCard& saved) { return saved.username == username && saved.card == card; });
        return found == cards.end() ? nullptr : &*found;
    }

    std::vector<SavedCard> cards;
    // A user's new order takes the place of the last.
    QMap<QString, Order> openOrders;
};

}  // namespace vantelo::sandbox
