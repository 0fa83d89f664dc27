#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>

#include "platform/core/Clock.h"
#include "sandbox/server/Action.h"
#include "sandbox/server/Auditor.h"
#include "sandbox/server/BankDirectory.h"
#include "sandbox/server/CertifiedCards.h"

namespace vantelo::sandbox {
namespace {

constexpr char kBadPhoto[] = "照片无法识别";
constexpr char kBadCard[] = "结算卡或开户行信息有误";
constexpr char kNotVerified[] = "请先验证短信验证码";
constexpr char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
constexpr Duration kCodeLifetime = 5min;

// By session. A code serves once, and allows one change.
struct Verification {
    QString code;
    Duration expiry{};
    bool isPassed = false;
};

Verification& verificationOf(Call& call) {
    return call.server.state<QMap<QString, Verification>>()[call.sessionId];
}

bool matches(const QString& text, const char* pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

bool arePhotos(const Call& call, std::initializer_list<const char*> keys) {
    return std::ranges::none_of(keys, [&](const char* key) {
        const auto jpeg =
            QByteArray::fromBase64Encoding(call.text(key).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return !jpeg || QImage::fromData(*jpeg, "JPEG").isNull();
    });
}

// Each action has its own keys for the same things. Nothing unless the branch's name, city and code agree.
std::optional<SettlementCard> cardOf(const Call& call, const char* panKey, const char* branchKey, const char* cityKey) {
    const SettlementCard card{call.text(panKey), call.text(branchKey), call.text("alliedBankCode"), call.text(cityKey)};
    const auto branch = BankDirectory::find(card.alliedBankCode);
    if (!matches(card.pan, "[0-9]{13,19}") || !branch || branch->name != card.bankInfo ||
        branch->cityCode != card.cityCode)
        return std::nullopt;
    return card;
}

QString bankCodeOf(const SettlementCard& card) {
    return BankDirectory::find(card.alliedBankCode).value_or(BankBranch()).bankCode;
}

QJsonObject branches(Call& call) {
    QJsonArray list;
    for (const BankBranch& branch : BankDirectory::branches(call.text("bankCode"), call.text("cityCode")))
        list.append(QJsonObject{{"NAME", branch.name}, {"ALLIED_BANK_CODE", branch.alliedBankCode}});
    return list.isEmpty() ? refusal("没有网点", "1") : success({{"list", list}});
}

QJsonObject bindCard(Call& call) {
    Account& account = *call.account;
    const auto card = cardOf(call, "pan", "bankInfo", "city");
    if (!account.settlementCard.pan.isEmpty()) return refusal("已绑定结算卡");
    if (call.text("realName").isEmpty() || !matches(call.text("identityNo"), "[0-9]{17}[0-9X]"))
        return refusal("身份信息有误");
    if (!card) return refusal(kBadCard);
    if (!arePhotos(call, {"identityNoImg1", "identityNoImg2", "identityNoImg1P", "bankNoImg1P"}))
        return refusal(kBadPhoto);
    account.legalPerson = call.text("realName");
    account.identityNo = call.text("identityNo");
    account.settlementCard = *card;
    account.appAuditStatus = "WAIT_AUDIT";
    return success({{"msg", "绑定成功"}});
}

QJsonObject sendCode(Call& call) {
    verificationOf(call) = {call.server.sendCode(call.account->username, 6), Clock::elapsed() + kCodeLifetime};
    return success();
}

QJsonObject checkCode(Call& call) {
    Verification& verification = verificationOf(call);
    if (verification.code.isEmpty() || verification.code != call.text("validCode")) return refusal("验证码错误");
    if (Clock::elapsed() > verification.expiry) return refusal("验证码已过期");
    verification = {.isPassed = true};
    return success();
}

QJsonObject updateCard(Call& call) {
    Account& account = *call.account;
    const auto card = cardOf(call, "pan", "bankInfo", "cityCode");
    if (!std::exchange(verificationOf(call).isPassed, false)) return refusal(kNotVerified);
    if (account.appAuditStatus == u"TRUE" || account.appAuditStatus == u"AUDITING") return refusal("当前状态不可修改");
    if (!card) return refusal(kBadCard);
    if (!arePhotos(call, {"identityNoImg1P", "bankNoImg1P"})) return refusal(kBadPhoto);
    account.settlementCard = *card;
    account.appAuditStatus = "WAIT_AUDIT";
    return success({{"msg", "修改成功"}});
}

QJsonObject updateIdentity(Call& call) {
    if (!std::exchange(verificationOf(call).isPassed, false)) return refusal(kNotVerified);
    if (call.account->appAuditStatus != u"AUDIT_REJECT") return refusal("当前状态不可修改");
    if (!arePhotos(call, {"identityNoImg1", "identityNoImg2"})) return refusal(kBadPhoto);
    call.account->appAuditStatus = "WAIT_AUDIT";
    return success({{"msg", "修改成功"}});
}

// Null for an owner that is neither the user nor one of the user's merchants.
QString ownerName(Call& call) {
    if (call.text("ownerId") == call.account->username) return "全部商户";
    const Merchant* merchant = call.account->merchant(call.text("ownerId"));
    return merchant ? merchant->name : QString();
}

QJsonObject openBills(Call& call) {
    const auto& bills = call.server.state<Auditor>().openBills;
    if (ownerName(call).isNull()) return refusal("商户不存在");
    if (!bills.contains(call.account->username)) return success({{"list", QJsonArray()}});
    const Auditor::Bill& bill = bills.at(call.account->username);
    const QJsonObject record{
        {"ID", bill.id},
        {"PROCESS_INSTANCE_ID", bill.processInstanceId()},
        {"BILL_STATUS", bill.rejection.isNull() ? "AUDITING" : "REJECT"},
        {"REMARK", bill.rejection},
        {"OWNER_ID", bill.ownerId},
        {"FULL_NAME", bill.ownerName},
        {"AGENT_NO", call.account->agentNo},
        {"SETTLE_ACCOUNT_TYPE", "INDIVIDUAL"},
        {"BANK_ACCOUNT_NAME", call.account->legalPerson},
        {"BANK_ACCOUNT_NO", bill.card.pan},
        {"BANK_CODE", bankCodeOf(bill.card)},
        {"OPEN_BANK_NAME", bill.card.bankInfo},
        {"ALLIED_BANK_CODE", bill.card.alliedBankCode},
        {"CITY", bill.card.cityCode},
    };
    return success({{"list", QJsonArray{record}}});
}

QJsonObject settlementAccount(Call& call) {
    if (ownerName(call).isNull()) return refusal("商户不存在");
    const SettlementCard& card = call.account->settlementCard;
    return success({{"settleAccountType", "INDIVIDUAL"},
                    {"bankAccountName", call.account->legalPerson},
                    {"bankAccountNo", card.pan},
                    {"bankCode", bankCodeOf(card)},
                    {"openBankName", card.bankInfo},
                    {"alliedBankCode", card.alliedBankCode},
                    {"city", card.cityCode}});
}

QJsonObject fileBill(Call& call, const QString& id) {
    const auto card = cardOf(call, "bankAccountNo", "openBankName", "city");
    if (ownerName(call).isNull()) return refusal("商户不存在");
    if (!card || bankCodeOf(*card) != call.text("bankCode")) return refusal(kBadCard);
    if (!arePhotos(call, {"file1"})) return refusal(kBadPhoto);
    call.server.state<Auditor>().openBills[call.account->username] = {id, call.text("ownerId"), ownerName(call), *card};
    return success({{"msg", "已提交，请等待审核"}});
}

QJsonObject addBill(Call& call) {
    auto& auditor = call.server.state<Auditor>();
    if (call.account->appAuditStatus != u"TRUE") return refusal("商户尚未开通");
    if (auditor.openBills.contains(call.account->username)) return refusal("已有未完成的变更申请");
    return fileBill(call, QString::number(++auditor.lastId));
}

QJsonObject resubmitBill(Call& call) {
    const auto& bills = call.server.state<Auditor>().openBills;
    const auto found = bills.find(call.account->username);
    if (found == bills.end() || found->second.rejection.isNull() || found->second.id != call.text("id") ||
        found->second.processInstanceId() != call.text("processInstanceId"))
        return refusal("变更申请不存在");
    return fileBill(call, call.text("id"));
}

QJsonObject rates(Call& call) {
    QJsonArray list;
    for (const Merchant& merchant : call.account->merchants) {
        list.append(QJsonObject{{"merchartName", merchant.name},
                                {"customerNo", merchant.customerNo},
                                {"fee", merchant.fee},
                                {"upperLimitFee", merchant.upperLimitFee},
                                {"dayLimitBalance", yuanText(call.account->dayLimitFen)},
                                {"duration", "T+1"}});
    }
    return success({{"mapList", list}});
}

QJsonObject certifiedCards(Call& call) {
    QJsonArray list;
    for (const auto& entry : call.server.state<CertifiedCards>().entries) {
        if (entry.username != call.account->username) continue;
        list.append(QJsonObject{{"Id", entry.id},
                                {"bankInfo", entry.card->bankCode.c_str()},
                                {"pan", entry.card->maskedPan().c_str()},
                                {"status", "TRUE"},
                                {"expireTime", entry.expireTime.toString(kTimeFormat)}});
    }
    return list.isEmpty() ? refusal("暂无认证记录", "init") : success({{"list", list}});
}

QJsonObject deleteCertifiedCard(Call& call) {
    const auto erased = std::erase_if(call.server.state<CertifiedCards>().entries, [&](const auto& entry) {
        return entry.username == call.account->username && entry.id == call.text("id");
    });
    return erased > 0 ? success() : refusal("认证记录不存在");
}

// Without an order's number it is the query.
QJsonObject withdrawByReceipt(Call& call) {
    Charge* charge = call.server.ledger().find(call.account->username, call.text("external"));
    if (call.text("pan").isEmpty() || call.text("pan") != call.account->settlementCard.pan.right(6))
        return refusal("结算卡号不符");
    if (!charge || charge->type != Charge::Type::Card) return refusal("未查询到该笔交易");
    if (charge->isWithdrawn) return refusal("该笔交易已提现");

    const QJsonObject order{{"orderId", charge->orderId},
                            {"orderDateTime", charge->time.toString(kTimeFormat)},
                            {"orderStatus", "交易成功"},
                            {"customerNo", charge->customerNo}};
    if (call.text("orderId").isEmpty()) {
        QJsonObject found = success(order);
        found["msg"] = "查询成功";
        found["amount"] = yuanText(charge->amountFen);
        found["orderCreditStatus"] = "未提现";
        return found;
    }
    for (const QString& key : order.keys())
        if (call.text(key) != order[key].toString()) return refusal("订单信息不符");
    if (!arePhotos(call, {"bankNoImg1P"})) return refusal(kBadPhoto);
    charge->isWithdrawn = true;
    return success({{"msg", "提现申请已提交"}});
}

const Action kActions[] = {
    {"FindBankInfo.action", branches},
    {"NewAddCustomerDetail.action", bindCard},
    {"GetMuValidCode.action", sendCode},
    {"VerifyBankInfoValidCode.action", checkCode},
    {"UpdateBankInfo.action", updateCard},
    {"UpdateIdentityInfo.action", updateIdentity},
    {"C005BillDetail.action", openBills},
    {"C005LoadInfo.action", settlementAccount},
    {"C00501Add.action", addBill},
    {"C005RejectCommit.action", resubmitBill},
    {"CustomerAllInFo.action", rates},
    {"FindNameList.action", certifiedCards},
    {"DeleteNameList.action", deleteCertifiedCard},
    {"PosT0.action", withdrawByReceipt},
};

}  // namespace

}  // namespace vantelo::sandbox
