/*
 * Binds a reader to the merchant that the account's customerNo names, once neither side is found
 * to be bound already.
 */
#include <QRegularExpression>

#include "sandbox/server/Action.h"

namespace vantelo::sandbox {
namespace {

QJsonObject bindDevice(Call& call) {
    // The anchors make the whole serial match, at 12, 14 or 10 characters by its prefix.
    static const QRegularExpression serialOfAFamily(R"(\A(0411\w{8}|2015\w{10}|AC00\w{6})\z)");
    const QString serial = call.text("sn");
    if (call.text("city").isEmpty()) return refusal("缺少所在城市");
    if (!serialOfAFamily.match(serial).hasMatch()) return refusal("机具不存在");
    Merchant* merchant = call.account->merchant(call.account->customerNo);
    if (!merchant) return refusal("商户不存在");
    if (!merchant->posSn.isEmpty()) return refusal("该商户已绑定机具");
    if (call.server.holder(serial)) return refusal("该机具已被其他商户绑定");
    // Written through the pointer into the account, so holder() finds the reader from now on.
    merchant->posSn = serial;
    return success();
}

const Action kBindDevice{"AddCustomerBindDevice.action", bindDevice};

}  // namespace
}  // namespace vantelo::sandbox
