#pragma once

#include <QDateTime>
#include <vector>

#include "sandbox/cards/Card.h"

namespace vantelo::sandbox {

// What the issuers know of the one person who holds all the demo cards.
namespace cardholder {
inline constexpr char kName[] = "张三";
inline constexpr char kIdentityNo[] = "110101199003070011";
// The mobile number that the cards were issued with.
inline constexpr char kMobile[] = "13900000011";
}  // namespace cardholder

// The cards that have passed the real-name check, each for one login. Kept in the server's state.
struct CertifiedCards {
    struct Entry {
        QString id;
        QString username;
        const Card* card;
        QDateTime expireTime;
    };

    bool contains(const QString& username, const Card& card) const;
    // For a year from now.
    void certify(const QString& username, const Card& card);

    std::vector<Entry> entries;
    int lastId = 0;
};

}  // namespace vantelo::sandbox
