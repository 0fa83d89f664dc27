/*
 * Prepares quick and wallet orders under a merchant kept for that kind of payment, and checks
 * referral codes. serviceOrder first settles whether the request may pay, then finds or opens the
 * merchant and returns an unbooked charge, which the caller books when the payment is confirmed.
 */
#include "sandbox/server/ServiceMerchants.h"

namespace vantelo::sandbox {
namespace {

const Merchant& serviceMerchant(Account& account, Charge::Type type) {
    // Any type other than Quick and WeChat gets Alipay's merchant.
    const QString name = type == Charge::Type::Quick    ? "快捷商户"
                         : type == Charge::Type::WeChat ? "微信商户"
                                                        : "支付宝商户";
    // The name is the key, so renaming a merchant would make the next order open another.
    const auto found = std::ranges::find(account.merchants, name, &Merchant::name);
    if (found != account.merchants.end()) return *found;
    // For a quick payment, type 2, the customer number "8612345678" gives "87", "2" and "2345678",
    // so "8722345678".
    const QString number = "87" + QString::number(static_cast<int>(type)) + account.customerNo.right(7);
    return account.merchants.emplace_back(Merchant{.name = name, .customerNo = number, .fee = "0.0038"});
}

QJsonObject verifyReferralCode(Call& call) {
    return call.text("branchId") == u"1" && call.text("agentNo") == kReferralCode ? success() : refusal("推荐码不存在");
}

const Action kVerify("VerifyEposCode.action", verifyReferralCode);

}  // namespace

std::variant<Charge, QString> serviceOrder(Call& call, Charge::Type type, const QString& customerNo) {
    Account& account = *call.account;
    const QString agentNo = call.text("agentNo");
    // Without an agent number the customer number must belong to the account. With one, only the
    // referral code counts and the customer number is not looked at.
    if (agentNo.isEmpty() ? !account.merchant(customerNo) : agentNo != kReferralCode) return "商户不存在";
    const std::int64_t amountFen = fenOf(call.text("amount")).value_or(0);
    if (const QString reason = call.server.limitRefusal(account, amountFen); !reason.isNull()) return reason;

    // Comes after the checks, because it may add a merchant and a refused request should leave the
    // account as it was.
    const Merchant& merchant = serviceMerchant(account, type);
    return Charge{.type = type,
                  .amountFen = amountFen,
                  .username = account.username,
                  .customerNo = merchant.customerNo,
                  .merchantName = merchant.name,
                  .prdtName = call.text("prdtName"),
                  .coordinate = call.text("coordinate"),
                  .externalId = call.server.ledger().nextExternalId()};
}

}  // namespace vantelo::sandbox
