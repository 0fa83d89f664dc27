#include <QJsonDocument>

#include "app/quickpay/WalletPayResult.h"
#include "app/shell/Amount.h"
#include "platform/core/QtBytes.h"
#include "tools/fuzzers/Fuzzer.h"
#include "tools/fuzzers/app/ReplyCode.h"

// A push as the channel delivers it, and what the result screen makes of its amount.
namespace vantelo::fuzz {

std::vector<Bytes> seeds() {
    return {toBytes(asBytes(R"({"aps":{"alert":{"responseData":{"data":{"code":"0","cash_fee":"0.01",)"
                            R"("externalId":"E1","transaction_id":"T1","time_end":"20260615100000",)"
                            R"("trade_type":"NATIVE"}}}}})")),
            toBytes(asBytes(R"({"aps":{"alert":{"responseData":{"data":{"code":"n"}}}}})")),
            toBytes(asBytes(R"({"aps":{"alert":{"responseData":{"data":{"code":1,"cash_fee":12.5,)"
                            R"("trade_type":"zhifubao","time_end":"2026"}}}}})")),
            toBytes(asBytes(R"({"aps":{"alert":{"responseData":{"data":{"code":false,"cash_fee":"9.00"}}}}})")),
            toBytes(asBytes(R"({"aps":{"alert":{"responseData":{"data":{"code":[0],"cash_fee":{}}}}}})")),
            toBytes(asBytes(R"({"aps":{"alert":{"responseData":{"data":{"code":null,"trade_type":7}}}}})"))};
}

void run(ByteView input) {
    const QJsonObject userInfo = QJsonDocument::fromJson(toByteArray(input)).object();
    if (const std::optional<WalletPush> push = WalletPush::read(userInfo)) {
        checkSuccessCode(push->result.isSuccess(), userInfo[u"aps"][u"alert"][u"responseData"][u"data"][u"code"]);
        Amount::fromText(push->result.cash_fee).text();
    }
}

}  // namespace vantelo::fuzz
