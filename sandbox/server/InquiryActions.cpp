/*
 * Answers a balance inquiry after checking the terminal, the card and the chip's amount, in that
 * order.
 */
#include "sandbox/server/Action.h"
#include "sandbox/server/PresentedCard.h"

namespace vantelo::sandbox {
namespace {

QJsonObject inquireBalance(Call& call) {
    const Merchant* merchant = call.account->merchant(call.text("customerNo"));
    const QString serial = call.text("posSn");
    // A leading part of the bound serial is enough; the empty text would match as well, hence its
    // own test.
    if (!merchant || serial.isEmpty() || !merchant->posSn.startsWith(serial)) return refusal("终端未绑定");
    const PresentedCard presented = presentCard(call.params, "field55");
    if (!presented.card) return refusal(presented.refusal);
    // An absent chip amount counts as zero.
    if (presented.chipAmountFen.value_or(0) != 0) return refusal("金额与芯片数据不符");
    return success({{"balance", yuanText(call.server.available(*presented.card))}});
}

const Action kInquiry{"BalanceInquiry.action", inquireBalance};

}  // namespace
}  // namespace vantelo::sandbox
