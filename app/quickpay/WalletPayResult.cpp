#include "app/quickpay/WalletPayResult.h"

#include <QDateTime>

#include "app/net/RetrunVO.h"

namespace vantelo {
namespace {

struct PushedPayment : InterfaceVO {
    VANTELO_FIELDS(code, cash_fee, externalId, transaction_id, time_end, trade_type)
};

QString walletWordOf(const QString& tradeType) {
    static const QMap<QString, QString> words{
        {"NATIVE", "微信"}, {"zhifubao", "支付宝"}, {"baidu", "百度"}, {"jingdong", "京东"}};
    return words.value(tradeType, tradeType);
}

}  // namespace

std::optional<WalletPush> WalletPush::read(const QJsonObject& userInfo) {
    const QJsonValue data = userInfo[u"aps"][u"alert"][u"responseData"][u"data"];
    const auto payment = InterfaceVO::diction2Bean<PushedPayment>(data.toObject());
    if (!data.isObject() || isSessionOver(payment.code)) return std::nullopt;
    const bool isPaid = vantelo::isSuccess(payment.code);
    return WalletPush{
        walletWordOf(payment.trade_type),
        {
            .cash_fee = payment.cash_fee,
            .externalId = payment.externalId,
            .transaction_id = payment.transaction_id,
            .time_end = QDateTime::fromString(payment.time_end, "yyyyMMddHHmmss").toString("yyyy-MM-dd HH:mm:ss"),
            .status = isPaid ? "支付成功" : "支付失败",
            .result_code = isPaid ? "SUCCESS" : "FAIL",
        }};
}

}  // namespace vantelo
