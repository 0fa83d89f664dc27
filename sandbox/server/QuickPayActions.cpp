/*
 * Runs quick payments with credit cards: lists and deletes saved cards, places an order and
 * charges it once the SMS code comes back. placeOrder checks the card and its holder and leaves an
 * open order in QuickPayState; confirmOrder takes it out, checks the limits again and books it. A
 * new card is saved only at that second step. Both steps share one open order for each user.
 */
#include <QJsonArray>

#include "sandbox/server/Action.h"
#include "sandbox/server/CertifiedCards.h"
#include "sandbox/server/OrderRecord.h"
#include "sandbox/server/QuickPayState.h"
#include "sandbox/server/ServiceMerchants.h"

namespace vantelo::sandbox {
namespace {

constexpr int kCodeDigits = 3;
constexpr int kMostCodeAttempts = 3;

QJsonObject listCards(Call& call) {
    QJsonArray list;
    for (const auto& saved : call.server.state<QuickPayState>().cards) {
        // The saved cards of all users lie in one list, so each use of it has to filter by
        // username.
        if (saved.username != call.account->username) continue;
        list.append(QJsonObject{{"id", saved.id},
                                {"pan", saved.card->pan.c_str()},
                                {"bankInfo", saved.card->bankCode.c_str()},
                                {"name", saved.name},
                                {"tel", saved.tel}});
    }
    return success({{"list", list}});
}

QJsonObject deleteCard(Call& call) {
    // Another user's card id matches nothing and is answered like an unknown one.
    const auto isNamed = [&](const auto& saved) {
        return saved.id == call.text("id") && saved.username == call.account->username;
    };
    return std::erase_if(call.server.state<QuickPayState>().cards, isNamed) > 0 ? success() : refusal("该卡不存在");
}

QJsonObject placeOrder(Call& call) {
    auto& state = call.server.state<QuickPayState>();
    Account& account = *call.account;
    const Card* card = cards::find(call.text("pan").toStdString());
    if (!card || !card->isCredit) return refusal("只支持信用卡");
    if (!call.server.state<CertifiedCards>().contains(account.username, *card)) return refusal("该卡未实名认证");

    // A new card comes with its validity and its holder; a saved one needs only the CVV.
    const bool isNew = call.params.contains("expireDate");
    const auto* saved = state.saved(account.username, card);
    if (!isNew && !saved) return refusal("该卡未保存");
    // The CVV is asked for each time, the expiry date only with a new card.
    if (call.text("cvv") != card->cvv.c_str() || (isNew && call.text("expireDate") != card->expiry.c_str()))
        return refusal("卡片有效期或CVV不符");
    if (isNew && (call.text("name") != account.legalPerson || call.text("uid") != account.identityNo))
        return refusal("只支持本人的信用卡");
    if (isNew && call.text("tel") != cardholder::kMobile) return refusal("银行预留手机号不符");

    // Also checks the limits and gives the order its number, but books nothing.
    const auto order = serviceOrder(call, Charge::Type::Quick, call.text("customerNo"));
    if (const auto* reason = std::get_if<QString>(&order)) return refusal(*reason);
    Charge charge = std::get<Charge>(order);
    charge.pan = card->pan.c_str();
    charge.bankCode = card->bankCode.c_str();
    // A new card takes the number of its first order as its id; a saved one keeps its id and the
    // phone number it was saved with.
    const auto holder =
        isNew ? QuickPayState::SavedCard{charge.externalId, account.username, card, call.text("name"), call.text("tel")}
              : *saved;
    // Replaces the user's earlier open order together with its code, and the count of wrong
    // attempts starts again at zero.
    state.openOrders[account.username] = {charge, holder, call.server.sendCode(holder.tel, kCodeDigits)};
    return success({{"externalId", charge.externalId}, {"isUseValidCode", 0}});
}

QJsonObject confirmOrder(Call& call) {
    auto& state = call.server.state<QuickPayState>();
    const auto open = state.openOrders.find(call.account->username);
    // An order that a newer one has replaced fails here by its number.
    if (open == state.openOrders.end() || open->charge.externalId != call.text("externalId"))
        return refusal("订单不存在或已支付");
    if (open->code != call.text("validCode")) {
        // The third wrong code removes the order, so even the right code is then answered as an
        // unknown order.
        if (++open->attempts == kMostCodeAttempts) state.openOrders.erase(open);
        return refusal("验证码错误");
    }
    // Taken out before the last checks, so an order can be charged once at most; if a check below
    // refuses it, the user must place a new one.
    const QuickPayState::Order order = state.openOrders.take(call.account->username);
    // Checked again because other charges may have been booked since the order was placed.
    if (const QString reason = call.server.limitRefusal(*call.account, order.charge.amountFen); !reason.isNull())
        return refusal(reason);
    if (order.charge.amountFen > call.server.available(*order.card.card)) return refusal("可用额度不足");
    // Paying with a saved card must not add it to the list a second time.
    if (!state.saved(order.card.username, order.card.card)) state.cards.push_back(order.card);
    return success(orderRecord(call.server.ledger().book(order.charge)));
}

const Action kActions[] = {
    {"QueryAllQuickCards.action", listCards},
    {"DeleteEposCode.action", deleteCard},
    {"QuickCardPay.action", placeOrder},
    {"ValidateCode.action", confirmOrder},
};

}  // namespace
}  // namespace vantelo::sandbox
