#include "app/net/Records.h"
#include "app/net/TransportAF.h"
#include "app/shell/Amount.h"
#include "app/shell/TextTools.h"
#include "platform/core/QtBytes.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"
#include "tools/fuzzers/Fuzzer.h"
#include "tools/fuzzers/app/ReplyCode.h"

namespace vantelo::fuzz {
namespace {

struct FixedReply : Http {
    void send(const HttpRequest&, Completion completion) override { completion(HttpResponse{200, body}); }

    QByteArray body;
};

struct Client : ServerClient {
    void sessionEnded() override {}
};

void read(const RetrunVO& reply) {
    checkSuccessCode(isSuccess(reply.code), reply.raw["code"]);
    for (const MerchantList& merchant : reply.records<MerchantList>("merchantList")) percentText(merchant.fee);
    const auto order = reply.record<OrdersVODetail2>();
    if (!order) return;
    checkSuccessCode(isSuccess(order->code), order->raw["code"]);
    masked(order->pan, 6, 4);
    order->isUseValidCode();
    const Amount amount = Amount::fromText(order->amount);
    if (amount < Amount::fromYuan(1'000'000'000'000) && amount > Amount() && Amount::fromText(amount.text()) != amount)
        std::abort();
}

}  // namespace

std::vector<Bytes> seeds() {
    return {
        toBytes(asBytes(
            R"({"responseData":{"code":"0","sessionId":"s","data":{"code":0,"amount":"16384.03","pan":6222000000007314,)"
            R"("isUseValidCode":true,"merchantList":[{"posSn":"0411","fee":0.006},null]}}})")),
        toBytes(asBytes(R"({"responseData":{"code":false,"data":{"code":null,"pan":{"a":1},"sn":[0]}}})")),
        toBytes(asBytes(R"({"responseData":{"code":{"0":0},"msg":"x","data":{"code":["0"],"amount":true}}})")),
        toBytes(asBytes(R"({"responseData":{"code":0.0,"data":{"code":-0,"msg":[]}}})")),
        toBytes(
            asBytes(R"({"responseData":{"code":"0","data":{"code":0,"msg":"\\\"1e400","posSn":12345678901234567890,)"
                    R"("amount":1.23456789012345678e3,"merchantList":[{"fee":6e-3},0.1000000000000000000001]}}})")),
        toBytes(asBytes(R"({"responseData":{"code":-.0e7,"data":{"code":0.,"amount":1234.5599999999999,)"
                        R"("posSn":12345678901234567890.,"merchantList":[{"fee":-.5e-400},1.e400,.5]}}})"))};
}

void run(ByteView input) {
    FixedReply http;
    http.body = toByteArray(input);
    devices().http = &http;
    Client client;
    for (const auto send : {TransportAF::doPost, TransportAF::doPostWithData, TransportAF::doPostNOStandert})
        send(client, Call::Write, "DoTrans.action", {}, {"data", "merchantList"}, read);
}

}  // namespace vantelo::fuzz
