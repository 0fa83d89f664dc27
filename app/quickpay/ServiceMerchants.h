#pragma once

#include <algorithm>

#include "app/net/Records.h"
#include "app/records/Wallets.h"

// The acquirer opens a merchant of its own for quick payments and for each wallet, and knows them by name.
namespace vantelo {

inline constexpr char kQuickMerchantName[] = "快捷商户";

// Null when there is none.
inline const MerchantList* firstNamed(const QList<MerchantList>& merchants, const QString& name) {
    const auto found = std::ranges::find(merchants, name, &MerchantList::merchantName);
    return found == merchants.end() ? nullptr : &*found;
}

// The quick-payment merchant or a wallet's, which never takes a reader.
inline bool isServiceMerchant(const QString& name) {
    return name == kQuickMerchantName ||
           std::ranges::any_of(kWallets, [&](const Wallet& wallet) { return name == wallet.merchantName; });
}

// The quick-payment merchant, else a wallet's, else one with a reader. Null for a user who needs a referral code.
inline const MerchantList* merchantToWorkUnder(const QList<MerchantList>& merchants) {
    if (const MerchantList* quick = firstNamed(merchants, kQuickMerchantName)) return quick;
    for (const Wallet& wallet : kWallets)
        if (const MerchantList* merchant = firstNamed(merchants, wallet.merchantName)) return merchant;
    const auto withReader = std::ranges::find_if(merchants, [](const auto& each) { return !each.posSn.isEmpty(); });
    return withReader == merchants.end() ? nullptr : &*withReader;
}

}  // namespace vantelo
