#pragma once

#include <QString>

namespace vantelo {

// A wallet, as the type of an order names it.
struct Wallet {
    const char* type;
    // Comes before "支付" in titles.
    const char* word;
    const char* image;
};

// Null for an order that was not paid from a known wallet.
inline const Wallet* walletOfType(const QString& type) {
    static constexpr Wallet kWallets[] = {
        {"3", "微信", "wx_icon.png"}, {"4", "支付宝", "zhifubao"}, {"5", "百度", "baidu"}, {"6", "京东", "jd"}};
    for (const Wallet& wallet : kWallets)
        if (type == wallet.type) return &wallet;
    return nullptr;
}

}  // namespace vantelo
