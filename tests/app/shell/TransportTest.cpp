#include <gmock/gmock.h>

#include <QJsonDocument>

#include "app/net/Records.h"
#include "app/net/TransportAF.h"
#include "app/net/Util.h"
#include "app/quickpay/WalletPayResult.h"
#include "sandbox/phone/World.h"
#include "tests/support/LogCapture.h"

namespace vantelo {
namespace {

constexpr char kAction[] = "Consult.action";

struct Variant {
    const char* name;
    decltype(&TransportAF::doPost) send;
    Duration timeout;
};

const Variant kVariants[] = {
    {"Main", TransportAF::doPost, 130s},
    {"WithData", TransportAF::doPostWithData, 60s},
    {"Raw", TransportAF::doPostNOStandert, 130s},
};

struct Transport : testing::TestWithParam<Variant> {
    RetrunVO ask(decltype(&TransportAF::doPost) send, const Dictionary& params = {}) {
        std::vector<RetrunVO> replies;
        send(owner, kAction, params, {"record", "list", "text", "number", "absent"}, [&](const RetrunVO& reply) {
            replies.push_back(reply);
            completedAt = Clock::elapsed();
        });
        EXPECT_TRUE(replies.empty());
        runFor(5min);
        EXPECT_EQ(replies.size(), 1);
        return replies.at(0);
    }
    RetrunVO ask() { return ask(GetParam().send); }

    sandbox::World world;
    sandbox::AppServer& server = world.server;
    Owner owner;
    Duration completedAt{};
};

TEST_P(Transport, CompletesOnceWithTheServersVerdict) {
    server.faults.repeat = 1;
    EXPECT_EQ(ask().code, "0");
    server.faults.refuse = 1;
    const RetrunVO refusal = ask();
    EXPECT_EQ(refusal.code, "1");
    EXPECT_EQ(refusal.msg, "系统繁忙，请稍后再试");
    EXPECT_TRUE(refusal.obj);
}

TEST_P(Transport, WhatCannotBeUnderstoodIsATransportFailure) {
    const auto expectFailure = [this](const char* what) {
        const RetrunVO reply = ask();
        EXPECT_EQ(reply.code, "-1") << what;
        EXPECT_FALSE(reply.obj) << what;
    };
    for (const char* body : {"", "<html>502</html>", "[]", R"({"code":"0"})", R"({"responseData":"0"})",
                             R"({"responseData":[{"code":"0"}]})"}) {
        server.answerNextWithBody(kAction, body);
        expectFailure(body);
    }
    server.faults.damage = 1;
    expectFailure("cut short");
    server.faults.disconnect = 1;
    expectFailure("line dropped");

    server.faults.delay = GetParam().timeout + 1s;
    const Duration start = Clock::elapsed();
    expectFailure("too late");
    EXPECT_EQ(completedAt - start, GetParam().timeout);
    EXPECT_EQ(server.requests(kAction).size(), 9);
}

// The code of the envelope, or of "data" for the variant that reads there, with what it must mean.
const std::pair<const char*, bool> kCodes[] = {
    {R"("0")", true}, {"0", true},    {"0.0", true},       {"false", false}, {"true", false},    {"null", false},
    {"{}", false},    {"[0]", false}, {R"(["0"])", false}, {R"("")", false}, {R"("00")", false},
};

TEST_P(Transport, OnlyATextOrNumberZeroIsASuccess) {
    for (const auto& [code, succeeds] : kCodes) {
        const QByteArray envelope = QByteArray(R"({"code":)") + code + R"(,"msg":"拒绝"})";
        server.answerNextWithBody(kAction, R"({"responseData":{"data":)" + envelope + "," + envelope.mid(1) + "}");
        const RetrunVO reply = ask();
        EXPECT_EQ(isSuccess(reply.code), succeeds) << code;
        EXPECT_FALSE(isSessionOver(reply.code)) << code;
        EXPECT_TRUE(reply.obj) << code;
        EXPECT_EQ(reply.msg, "拒绝") << code;
    }
    // Without a code the envelope keeps the one that it was made with, a refusal too.
    server.answerNextWithBody(kAction, R"({"responseData":{"msg":"拒绝","data":{"msg":"拒绝"}}})");
    const RetrunVO reply = ask();
    EXPECT_TRUE(reply.obj);
    EXPECT_EQ(reply.code, "-1");
}

TEST(Records, AFieldIsSetOnlyByAValueThatIsThere) {
    // Code and message after each reply, over a record that held "kept" in both.
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "kept|kept"},
        {R"({"code":null,"msg":null})", "kept|kept"},
        {R"({"code":"7","msg":"拒绝"})", "7|拒绝"},
        {R"({"code":7,"msg":7})", "7|7"},
        {R"({"code":true,"msg":true})", "|1"},
        {R"({"code":{},"msg":["拒绝"]})", "|kept"},
    };
    for (const auto& [dictionary, fields] : cases) {
        OrdersVODetail kept;
        kept.code = kept.msg = "kept";
        const auto bean = InterfaceVO::diction2Bean(QJsonDocument::fromJson(dictionary).object(), kept);
        EXPECT_EQ(bean.code + '|' + bean.msg, fields) << dictionary;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, Transport, testing::ValuesIn(kVariants),
                         [](const auto& info) { return info.param.name; });

TEST_F(Transport, EachVariantKeepsItsOwnKindsOfResult) {
    const QByteArray results = R"("record":{"balance":12.5,"pan":null,"customerNo":9007199254740993,"fee":""},)"
                               R"("list":[{"posSn":"AC00"},7],"text":"a","number":1,"unasked":{},"publicKey":"K")";
    const auto answer = [&](const QByteArray& content) {
        server.answerNextWithBody(kAction, "{\"responseData\":{" + content + "}}");
    };

    answer(R"("code":"9","data":{"code":0,"sessionId":"S",)" + results + '}');
    const RetrunVO underData = ask(TransportAF::doPostWithData);
    EXPECT_EQ(underData.code, "0");
    EXPECT_EQ(underData.obj->keys(), QStringList({"list", "record", "text"}));
    EXPECT_EQ(Util::get_session_id(), "S");
    answer(R"("code":"0","data":"none")");
    EXPECT_FALSE(ask(TransportAF::doPostWithData).obj);

    answer(results);
    EXPECT_EQ(ask(TransportAF::doPostNOStandert).obj->keys(), QStringList({"list", "number", "record", "text"}));
    EXPECT_TRUE(Util::get_public_key().isNull());

    answer(results);
    const RetrunVO reply = ask(TransportAF::doPost);
    EXPECT_EQ(reply.obj->keys(), QStringList({"list", "record"}));
    EXPECT_EQ(Util::get_public_key(), "K");
    EXPECT_EQ(reply.records<MerchantList>("list").size(), 1);
    EXPECT_FALSE(reply.record<UserVO>("list"));
    const UserVO user = reply.record<UserVO>("record").value();
    EXPECT_EQ(user.balance, "12.5");
    EXPECT_EQ(user.customerNo, "9007199254740993");
    EXPECT_TRUE(user.pan.isNull());
    EXPECT_FALSE(user.fee.isNull());
}

TEST_F(Transport, RecordsAndPushesJudgeTheirOwnCodesAlike) {
    for (const auto& [code, succeeds] : kCodes) {
        const QJsonObject data = QJsonDocument::fromJson(QByteArray(R"({"code":)") + code + "}").object();
        EXPECT_EQ(isSuccess(InterfaceVO::diction2Bean<OrdersVODetail2>(data).code), succeeds) << code;
        const QJsonObject push{
            {"aps", QJsonObject{{"alert", QJsonObject{{"responseData", QJsonObject{{"data", data}}}}}}}};
        EXPECT_EQ(WalletPush::read(push).value().result.isSuccess(), succeeds) << code;
    }
}

TEST_F(Transport, AFieldThatIsNoTextIsLeftOutAndNamedButNotShown) {
    const LogCapture log;
    server.answerNextWithBody(
        kAction, R"({"responseData":{"code":"0","record":{"code":"0","pan":{"6222021234567890":1},"sn":["A1B2C3"]}}})");
    const OrdersVODetail2 order = ask(TransportAF::doPost).record<OrdersVODetail2>("record").value();
    EXPECT_TRUE(order.pan.isNull());
    EXPECT_TRUE(order.sn.isNull());
    EXPECT_TRUE(log.text().contains("\"pan\"") && log.text().contains("\"sn\"")) << log.text().toStdString();
    EXPECT_FALSE(log.reveals("6222021234567890") || log.reveals("A1B2C3"));
}

TEST_F(Transport, ANumberIsReadAsTextOnlyWhereTheTextSaysTheSameNumber) {
    // A number where a text is meant, and the text read, or null when it is left out.
    const std::pair<const char*, QString> cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"12.5", "12.5"},
        {"0.0060", "0.006"},
        {"1E2", "100"},
        {"2.50e-3", "0.0025"},
        {"9223372036854775807", "9223372036854775807"},
        {"123456789012345.6", "123456789012345.6"},
        {"1e300", "1" + QString(300, '0')},
        {"12345678901234567890", {}},
        // The double nearest to it, whose shortest text is still the one above.
        {"12345678901234567168", {}},
        {"9007199254740993.0", {}},
        {"0.12345678901234567890", {}},
        {"1e-400", {}},
    };
    for (const auto& [number, text] : cases) {
        const LogCapture log;
        server.answerNextWithBody(kAction, QByteArray(R"({"responseData":{"code":"0","record":{"posSn":)") + number +
                                               R"(,"merchantName":"青禾"},"list":[)" + number + "]}}");
        const RetrunVO reply = ask(TransportAF::doPostNOStandert);
        const MerchantList merchant = reply.record<MerchantList>("record").value();
        EXPECT_EQ(merchant.posSn, text) << number;
        EXPECT_EQ(merchant.posSn.isNull(), text.isNull()) << number;
        EXPECT_EQ(merchant.merchantName, "青禾") << number;
        EXPECT_EQ(reply.result("list").toArray().first().isNull(), text.isNull()) << number;
        EXPECT_EQ(log.text().contains("\"posSn\""), text.isNull()) << log.text().toStdString();
        EXPECT_FALSE(text.isNull() && log.reveals(std::string_view(number).substr(0, 12))) << number;
    }
}

TEST_F(Transport, ParametersArriveUnchangedAndAbsentOnesNotAtAll) {
    ask(TransportAF::doPost, {{"sign", "a+b/c==&d=%41 霁"}, {"empty", ""}, {"absent", QString()}});
    EXPECT_EQ(server.requests(kAction).last(), QJsonObject({{"sign", "a+b/c==&d=%41 霁"}, {"empty", ""}}));
}

}  // namespace
}  // namespace vantelo
