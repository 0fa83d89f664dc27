/*
 * Turns a booked charge into the JSON fields of a reply, looking up the bank's name by card number
 * on the way.
 */
#include "sandbox/server/OrderRecord.h"

#include "sandbox/cards/Card.h"

namespace vantelo::sandbox {

QJsonObject orderRecord(const Charge& charge) {
    // Null when the number is unknown, as for a wallet payment without a card; bankInfo then falls
    // back on the charge's bank code. Longitude and latitude are cut from the coordinate at its
    // comma: "116.40,39.90" gives 116.40 and 39.90.
    const Card* card = cards::find(charge.pan.toStdString());
    return {
        {"externalId", charge.externalId},
        {"orderId", charge.orderId},
        {"status", "交易成功"},
        {"type", QString::number(static_cast<int>(charge.type))},
        {"transTime", charge.time.toString("yyyy-MM-dd HH:mm:ss")},
        {"amount", yuanText(charge.amountFen)},
        {"merchantName", charge.merchantName},
        {"prdtName", charge.prdtName},
        {"merchantNo", charge.customerNo},
        {"customerNo", charge.customerNo},
        {"sn", charge.posSn},
        {"bankInfo", card ? QString::fromStdString(card->bankName) : charge.bankCode},
        {"pan", charge.pan},
        {"coordinate", charge.coordinate},
        {"longitude", charge.coordinate.section(',', 0, 0)},
        {"latitude", charge.coordinate.section(',', 1, 1)},
        {"sign", charge.sign},
        {"transaction_id", charge.transactionId},
    };
}

}  // namespace vantelo::sandbox
