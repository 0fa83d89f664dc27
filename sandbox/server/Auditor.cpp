/*
 * Settles a pending change of settlement card or the merchant's own audit status; a null rejection
 * marks a bill that still waits.
 */
#include "sandbox/server/Auditor.h"

namespace vantelo::sandbox {

bool Auditor::hasBillUnderAudit(const Account& account) const {
    return openBills.contains(account.username) && openBills.at(account.username).rejection.isNull();
}

void Auditor::approve(Account& account) {
    // extract() takes the bill out as its card moves to the account, whereas a rejected bill stays
    // in the map.
    if (hasBillUnderAudit(account)) account.settlementCard = openBills.extract(account.username).mapped().card;
    account.appAuditStatus = "TRUE";
    account.appAuditMsg = "";
}

void Auditor::reject(Account& account, const QString& reason) {
    if (hasBillUnderAudit(account)) {
        openBills[account.username].rejection = reason;
    } else {
        account.appAuditStatus = "AUDIT_REJECT";
        account.appAuditMsg = reason;
    }
}

}  // namespace vantelo::sandbox
