#pragma once

#include <optional>

#include "app/shell/Notices.h"

namespace vantelo {

// The merchant that the logged-in user chose last, kept for each user in the user settings under "accountInfo/" and
// the user's name.
struct AccountInfo {
    MerchantChoice merchant;
    bool isDefaultSelected = false;

    static std::optional<AccountInfo> load();
    // The user's merchant, if it is marked as the default.
    static std::optional<MerchantChoice> defaultMerchant();
    void store() const;
    static void forget();
};

}  // namespace vantelo
