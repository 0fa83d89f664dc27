#pragma once

#include <QString>

namespace vantelo {

// A wallet, as the type of an order names it.
struct Wallet {
    const char* type;
    // Comes before "支付" in titles.
    const char* word;
    const char* image;
    // The name of the merchant that the acquirer opens for its payments.
    const char* merchantName;
};

inline constexpr Wallet kWallets[] = {
    {"3", "微信", "wx_icon.png", "微信商户"},
    {"4", "支付宝", "zhifubao", "支付宝商户"},
    {"5", "百度", "baidu", "百度商户"},
    {"6", "京东", "jd", "京东商户"},
};

// Null for an order that was not paid from a known wallet.
inline const Wallet* walletOfType(const QString& type) {
    for (const Wallet& wallet : kWallets)
        if (type == wallet.type) return &wallet;
    return nullptr;
}

}  // namespace vantelo
