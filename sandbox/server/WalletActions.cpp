/*
 * Places WeChat and Alipay orders, settles them when the customer pays or fails to, and reports
 * the result. placeOrder puts the order into WalletCustomer, and settle takes it out and books it
 * if it was paid. WeChat's result is pushed to the client's channel, while Alipay's is found by a
 * query in the ledger.
 */
#include "sandbox/server/ServiceMerchants.h"
#include "sandbox/server/WalletCustomer.h"

namespace vantelo::sandbox {
namespace {

QJsonObject placeOrder(Call& call, Charge::Type type, const char* walletMerchantKey) {
    // Text that is not a number reads as 0, which is no type, so it is refused too.
    if (call.text("type").toInt() != static_cast<int>(type)) return refusal("交易类型有误");
    const QString walletMerchant = call.text(walletMerchantKey);
    // The wallet's own merchant number goes before the general customer number when the request
    // has both.
    const auto order = serviceOrder(call, type, walletMerchant.isEmpty() ? call.text("customerNo") : walletMerchant);
    if (const auto* reason = std::get_if<QString>(&order)) return refusal(*reason);
    const Charge& charge = std::get<Charge>(order);
    const QString url = "https://wallet.example/pay/" + charge.externalId;
    // There is one place for an order, whoever the user is, so a new order displaces an unsettled
    // one, which can then no longer be paid.
    call.server.state<WalletCustomer>().order = {charge, url, call.text("channelId")};
    return success({{"externalId", charge.externalId}, {"url", url}, {"aLiCustomerNo", charge.customerNo}});
}

// Only booked charges are in the ledger, so an order that is waiting, failed or unknown gets the
// same FAIL. The customer number must be that of the wallet merchant, under which the charge was
// booked.
QJsonObject queryAlipayOrder(Call& call) {
    const Charge* charge = call.server.ledger().find(call.account->username, call.text("externalId"));
    call.envelope["code"] = "0";
    if (!charge || charge->type != Charge::Type::Alipay || charge->customerNo != call.text("customerNo"))
        return refusal("未支付", "FAIL");
    return success({{"amount", yuanText(charge->amountFen)},
                    {"externalId", charge->externalId},
                    {"trade_no", charge->transactionId},
                    {"send_pay_date", charge->time.toString("yyyy-MM-dd HH:mm:ss")},
                    {"trade_status", "TRADE_SUCCESS"}});
}

const Action kActions[] = {
    {"WeChatOrder.action", [](Call& call) { return placeOrder(call, Charge::Type::WeChat, "weChatCustomerNo"); }},
    {"ALiPayOrder.action", [](Call& call) { return placeOrder(call, Charge::Type::Alipay, "aLiCustomerNo"); }},
    {"ALiPayOrderQuery.action", queryAlipayOrder},
};

}  // namespace

void WalletCustomer::settle(AppServer& server, bool isPaid) {
    if (!order) return;
    // The place is emptied before anything is booked or posted, so a second settling, even from a
    // listener, finds no order.
    Order settled = *std::exchange(order, std::nullopt);
    // Set for a failed payment as well, since the push below carries it either way.
    settled.charge.transactionId = "4200" + Clock::now().toString("yyyyMMddHHmm") + settled.charge.externalId;
    if (isPaid) server.ledger().book(settled.charge);
    // Follows the booking, so listeners already find the charge in the ledger.
    NotificationCenter::post(AppServer::kDidChange);
    if (settled.charge.type != Charge::Type::WeChat) return;

    const QJsonObject data{{"code", isPaid ? "0" : "1"},
                           {"trade_type", "NATIVE"},
                           {"cash_fee", yuanText(settled.charge.amountFen)},
                           {"externalId", settled.charge.externalId},
                           {"transaction_id", settled.charge.transactionId},
                           {"time_end", Clock::now().toString("yyyyMMddHHmmss")}};
    const QJsonObject alert{{"responseData", QJsonObject{{"data", data}}}};
    server.push(settled.channelId, {{"aps", QJsonObject{{"alert", alert}}}});
}

}  // namespace vantelo::sandbox
