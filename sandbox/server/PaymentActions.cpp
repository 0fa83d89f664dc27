/*
 * Takes card payments made with a reader and looks up single orders afterwards. A payment goes
 * from the reader's merchant through the reading of the card to a chain of refusals, and is booked
 * only if none applies. The ledger fills in the order's numbers and time, and both replies are
 * built from the charge it holds.
 */
#include <QImage>

#include "platform/core/QtBytes.h"
#include "sandbox/server/Action.h"
#include "sandbox/server/CertifiedCards.h"
#include "sandbox/server/OrderRecord.h"
#include "sandbox/server/PresentedCard.h"

namespace vantelo::sandbox {
namespace {

// The request names the reader twice: userSn must equal the merchant's serial and posSn must be a
// beginning of it. With a serial of "12345678", a posSn of "123456" and a userSn of "12345678"
// match. An empty posSn is ruled out because every text starts with it.
const Merchant* merchantOfReader(const Call& call) {
    const QString serial = call.text("posSn");
    for (const Merchant& merchant : call.account->merchants)
        if (!serial.isEmpty() && merchant.posSn == call.text("userSn") && merchant.posSn.startsWith(serial))
            return &merchant;
    return nullptr;
}

// The image is really decoded, so Base64 of something else, or text with characters foreign to
// Base64, does not pass.
bool isPng(const QString& base64) {
    const auto bytes = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return bytes && !QImage::fromData(*bytes, "PNG").isNull();
}

// Why this card may not pay this amount; null if it may.
QString paymentRefusal(Call& call, const PresentedCard& presented, std::int64_t amountFen) {
    // Has to come first, since the checks below dereference the card.
    if (!presented.card) return presented.refusal;
    if (call.text("currency_type") != u"CNY" || call.text("type") != u"1") return "不支持的交易";
    // A stripe gives no amount, so the request's is compared with itself and passes. A chip that
    // signed 9900 fen stops a request for 10000.
    if (presented.chipAmountFen.value_or(amountFen) != amountFen) return "金额与芯片数据不符";
    if (!isPng(call.text("sign"))) return "签名无效";
    if (const QString reason = call.server.limitRefusal(*call.account, amountFen); !reason.isNull()) return reason;
    // An amount equal to the system limit still needs no certified card.
    if (amountFen > call.account->systemLimitFen &&
        !call.server.state<CertifiedCards>().contains(call.account->username, *presented.card))
        return "该卡未实名认证";
    // A charge may use up the balance to the last fen.
    return amountFen > call.server.available(*presented.card) ? "余额不足" : QString();
}

QJsonObject pay(Call& call) {
    // The envelope only says that the request was understood.
    call.envelope = success();
    const Merchant* merchant = merchantOfReader(call);
    if (!merchant) return refusal("终端未绑定");
    const std::int64_t amountFen = fenOf(call.text("amount")).value_or(0);
    const PresentedCard presented = presentCard(call.params, "noUsing22");
    if (const QString reason = paymentRefusal(call, presented, amountFen); !reason.isNull()) return refusal(reason);

    // The numbers and the time are left empty for the ledger to give. book returns the stored
    // charge, so the reply shows them filled in.
    return success(orderRecord(call.server.ledger().book({
        .amountFen = amountFen,
        .username = call.account->username,
        .customerNo = merchant->customerNo,
        .merchantName = merchant->name,
        .prdtName = call.text("prdtName"),
        .coordinate = call.text("coordinate"),
        .posSn = call.text("posSn"),
        .pan = toQString(presented.card->pan),
        .bankCode = toQString(presented.card->bankCode),
        .sign = call.text("sign"),
    })));
}

QJsonObject orderDetail(Call& call) {
    const Charge* charge = call.server.ledger().find(call.account->username, call.text("externalId"));
    if (!charge) return refusal("订单不存在");
    const QJsonObject order = orderRecord(*charge);
    // The time must match to the second as the record prints it; otherwise the order counts as not
    // found.
    return order["transTime"] == call.text("dateTime") ? success(order) : refusal("订单不存在");
}

const Action kActions[] = {
    {"DoTrans.action", pay},
    {"QueryOrderDetail.action", orderDetail},
};

}  // namespace
}  // namespace vantelo::sandbox
