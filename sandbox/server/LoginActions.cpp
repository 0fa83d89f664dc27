/*
 * Opens sessions, logs users in, changes passwords and answers questions about an account and its
 * merchants. A client first calls consult for a session id, then logIn ties that id to a username,
 * and the other handlers work on the account of the call. Those handlers use call.account without
 * a null check, so they must run only for a call that has one. The session table of the server is
 * the state that consult and logIn share.
 */
#include <QJsonArray>

#include "platform/core/QtBytes.h"
#include "platform/core/Random.h"
#include "sandbox/server/Action.h"

namespace vantelo::sandbox {
namespace {

QJsonObject consult(Call& call) {
    // Eighteen bytes make exactly 24 Base64 characters, so the id carries no padding.
    const QString sessionId = toByteArray(Random::bytes(18).value()).toBase64();
    // The session the call came with ends here, so a client that consults again has to log in
    // again.
    call.server.sessions.remove(call.sessionId);
    // The entry must exist before login, because logIn looks for the key and then puts the
    // username in its place.
    call.server.sessions[sessionId] = "";
    call.envelope["sessionId"] = sessionId;
    return success();
}

// Also a mere check of the password for a user who is logged in, so a wrong one leaves the session as it is.
QJsonObject logIn(Call& call) {
    // Checked before the password, so a client with a lost session learns that first and can
    // consult anew.
    if (!call.server.sessions.contains(call.sessionId)) return refusal("会话已过期", "t");
    Account* account = call.server.account(call.text("username"));
    // An unknown user and a wrong password get the same reply.
    if (!account || account->password != call.text("password")) return refusal("用户名或密码错误");
    // Logging in as someone else on the same session replaces the name held there.
    call.server.sessions[call.sessionId] = account->username;
    // Posted once the session holds the name, so whoever listens finds the login complete.
    NotificationCenter::post(AppServer::kDidLogIn, *account);
    // Null when none of the account's merchants has its customer number; the reader's serial is
    // then blank.
    const Merchant* merchant = account->merchant(account->customerNo);
    return success({{"username", account->username},
                    {"customerNo", account->customerNo},
                    {"posSn", merchant ? merchant->posSn : ""}});
}

QJsonObject modifyPassword(Call& call) {
    if (call.text("password") != call.account->password) return refusal("原密码错误");
    // Five characters are refused and six pass.
    if (call.text("newPassword").size() < 6) return refusal("新密码过短");
    call.account->password = call.text("newPassword");
    return success();
}

QJsonObject merchants(Call& call) {
    QJsonArray list;
    for (const Merchant& merchant : call.account->merchants) {
        list.append(QJsonObject{{"merchantName", merchant.name},
                                {"customerNo", merchant.customerNo},
                                {"posSn", merchant.posSn},
                                {"fee", merchant.fee},
                                {"upperLimitFee", merchant.upperLimitFee},
                                {"mcc", merchant.mcc}});
    }
    return success({{"merchantList", list}});
}

// Today's takings are summed by username, so they cover all merchants of the account together.
QJsonObject basicInfo(Call& call) {
    const Account& account = *call.account;
    return success({
        {"todayAmount", yuanText(call.server.ledger().takenToday(account.username))},
        {"balance", yuanText(call.server.remainingToday(account))},
        {"maxAmount", yuanText(account.maxAmountFen)},
        {"systemLimit", yuanText(account.systemLimitFen)},
        {"legalPerson", account.legalPerson},
        {"pan", account.settlementCard.pan},
    });
}

QJsonObject detailInfo(Call& call) {
    Account& account = *call.account;
    const Merchant* merchant = account.merchant(call.text("customerNo"));
    // The account's own number is accepted even if no merchant has it; the two fee fields then go
    // out blank.
    if (!merchant && call.text("customerNo") != account.customerNo) return refusal("商户不存在");
    const SettlementCard& card = account.settlementCard;
    return success({
        {"username", account.username},
        {"legalPerson", account.legalPerson},
        {"identityNo", account.identityNo},
        {"agentNo", account.agentNo},
        {"fee", merchant ? merchant->fee : ""},
        {"upperLimitFee", merchant ? merchant->upperLimitFee : ""},
        {"pan", card.pan},
        {"bankInfo", card.bankInfo},
        {"alliedBankCode", card.alliedBankCode},
        {"cityCode", card.cityCode},
        {"appAuditStatus", account.appAuditStatus},
        {"appAuditMsg", account.appAuditMsg},
    });
}

// The entries that name no access level take the default of Action.
const Action kActions[] = {
    {"Consult.action", consult, Action::Access::Anyone},
    {"LoginNew.action", logIn, Action::Access::Anyone},
    {"ModifyPassword.action", modifyPassword},
    {"GetMerchantsNew.action", merchants},
    {"QueryBasicInfoNew.action", basicInfo},
    {"QueryDetailInfoNew.action", detailInfo},
};

}  // namespace
}  // namespace vantelo::sandbox
