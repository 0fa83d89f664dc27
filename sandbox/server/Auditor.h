#pragma once

#include <map>

#include "sandbox/server/Account.h"

namespace vantelo::sandbox {

// The acquirer's clerk, who rules on merchants and on their requests to change the settlement card. Kept in the
// server's state.
struct Auditor {
    struct Bill {
        QString id;
        QString ownerId;
        QString ownerName;
        SettlementCard card;
        // Null while the bill is under audit.
        QString rejection;

        QString processInstanceId() const { return "P" + id; }
    };

    bool hasBillUnderAudit(const Account& account) const;
    // Each rules on the account's bill if one is under audit, and otherwise on the merchant.
    void approve(Account& account);
    void reject(Account& account, const QString& reason);

    // By user name. An approved bill is closed and gone.
    std::map<QString, Bill> openBills;
    int lastId = 0;
};

}  // namespace vantelo::sandbox
