/*
 * Keeps one certification per login and card number, and judges expiry when asked instead of
 * purging entries.
 */
#include "sandbox/server/CertifiedCards.h"

#include <algorithm>

#include "platform/core/Clock.h"

namespace vantelo::sandbox {

bool CertifiedCards::contains(const QString& username, const Card& card) const {
    return std::ranges::any_of(entries, [&](const Entry& entry) {
        return entry.username == username && entry.card->pan == card.pan && Clock::now() < entry.expireTime;
    });
}

void CertifiedCards::certify(const QString& username, const Card& card) {
    // Removing the old entry first makes a repeat start a new year under a new id.
    std::erase_if(entries,
                  [&](const Entry& entry) { return entry.username == username && entry.card->pan == card.pan; });
    entries.push_back({QString::number(++lastId), username, &card, Clock::now().addYears(1)});
}

}  // namespace vantelo::sandbox
