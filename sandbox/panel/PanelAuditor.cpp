/*
 * Makes the auditor's row: a line with the audit state of the account that logged in last, and
 * three keys that change that state. Each key acts on account_ and then calls refresh(), which
 * rewrites the line.
 */
#include "sandbox/panel/Panel.h"
#include "sandbox/server/Auditor.h"

namespace vantelo::sandbox {

using namespace ui;

namespace {

// The merchant's audit states in the auditor's words.
constexpr std::pair<const char*, const char*> kAuditStates[] = {
    {"INIT", "未提交"}, {"WAIT_AUDIT", "待审核"}, {"AUDITING", "审核中"},  {"AUDIT_REJECT", "已驳回"},
    {"TRUE", "已通过"}, {"FALSE", "未通过"},      {"WAIT_OPEN", "待开通"},
};

QString auditWords(const QString& state) {
    for (const auto& [code, words] : kAuditStates)
        if (state == code) return words;
    // A state outside the table is shown as unknown and not as an empty text.
    return "未知";
}

}  // namespace

QWidget* Panel::makeAuditor() {
    auto& auditor = world_.server.state<Auditor>();
    Label* subject = caption();
    watch([=, this, &auditor] {
        if (!account_) return subject->setText("审核：未登录");
        // A change of settlement card under audit hides the merchant's own state.
        subject->setText(auditor.hasBillUnderAudit(*account_) ? "审核：变更结算卡 审核中"
                                                              : "审核：商户 " + auditWords(account_->appAuditStatus));
    });
    const auto verdict = [this](const QString& title, std::function<void(Account&)> rule) {
        return key(title, [=, this] {
            // account_ is read at the tap, so the keys follow the latest login and do nothing to
            // an account before the first.
            if (account_) rule(*account_);
            refresh();
        });
    };
    return row({grow(subject), verdict("审核中", [](Account& account) { account.appAuditStatus = "AUDITING"; }),
                verdict("通过", [&auditor](Account& account) { auditor.approve(account); }),
                verdict("驳回", [&auditor](Account& account) { auditor.reject(account, "照片不清晰"); })},
               6);
}

}  // namespace vantelo::sandbox
