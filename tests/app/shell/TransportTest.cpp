/*
 * Sends requests through three posting functions to a sandbox server and checks what reaches the
 * caller: one reply, after the call has returned, with the server's verdict, or code "-1" and no
 * obj when the answer is unreadable or does not come. Cases first prepare the server's next answer
 * or its fault switches, then send through ask(), which runs the clock for five minutes and
 * returns the single reply. The TEST_P cases repeat this for the entries of kVariants, the TEST_F
 * ones name a function themselves. Others follow how JSON values become record texts, and what the
 * log may tell of them.
 */
#include <gmock/gmock.h>

#include <QJsonDocument>

#include "app/net/Records.h"
#include "app/net/TransportAF.h"
#include "app/net/Util.h"
#include "app/quickpay/WalletPayResult.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"
#include "sandbox/phone/World.h"
#include "tests/support/LogCapture.h"

namespace vantelo {
namespace {

constexpr char kAction[] = "Consult.action";

struct Variant {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    decltype(&TransportAF::doPost) send;
    Duration timeout;
    // Set where the function judges and reads the "data" record of a reply instead of its
    // envelope. Several bodies below therefore carry the same content in both places.
    bool readsUnderData = false;
};

const Variant kVariants[] = {
    {"Main", TransportAF::doPost, 130s},
    {"WithData", TransportAF::doPostWithData, 60s, true},
    {"Raw", TransportAF::doPostNOStandert, 130s},
};

// Counts the notices of an ended session, which come in place of a reply.
struct Client : ServerClient {
    void sessionEnded() override { ++endedSessions; }
    int endedSessions = 0;
};

// A TEST_F case has no parameter, so it must call the ask() that takes a function; the short form
// reads GetParam(), which googletest allows only inside a TEST_P.
struct Transport : testing::TestWithParam<Variant> {
    RetrunVO ask(decltype(&TransportAF::doPost) send, const Dictionary& params = {}) {
        std::vector<RetrunVO> replies;
        send(client, Call::Read, kAction, params, {"record", "list", "text", "number", "absent"},
             [&](const RetrunVO& reply) {
                 replies.push_back(reply);
                 completedAt = Clock::elapsed();
             });
        // The completion must not run before send() has returned, even when the request fails at
        // once.
        EXPECT_TRUE(replies.empty());
        // Longer than the longest timeout, 130 s, so that a late or second answer also falls into
        // this span and would be counted.
        runFor(5min);
        EXPECT_EQ(replies.size(), 1);
        return replies.at(0);
    }
    RetrunVO ask() { return ask(GetParam().send); }

    sandbox::World world;
    sandbox::AppServer& server = world.server;
    Client client;
    Duration completedAt{};
};

TEST_P(Transport, CompletesOnceWithTheServersVerdict) {
    server.faults.repeat = 1;
    EXPECT_EQ(ask().code, "0");
    server.faults.refuse = 1;
    const RetrunVO refusal = ask();
    EXPECT_EQ(refusal.code, "1");
    EXPECT_EQ(refusal.msg, "系统繁忙，请稍后再试");
    // A refusal still carries an obj, which tells it from a transport failure with its "-1" and no
    // obj.
    EXPECT_TRUE(refusal.obj);
}

TEST_P(Transport, WhatCannotBeUnderstoodIsATransportFailure) {
    const auto expectFailure = [this](const char* what) {
        const RetrunVO reply = ask();
        EXPECT_EQ(reply.code, "-1") << what;
        EXPECT_FALSE(reply.obj) << what;
    };
    // Besides plain non-JSON these are JSON of the wrong shape: a list, or a responseData that is
    // absent, a text or a list. The last body has an escape with two hex digits where JSON wants
    // four.
    for (const char* body : {"", "<html>502</html>", "[]", R"({"code":"0"})", R"({"responseData":"0"})",
                             R"({"responseData":[{"code":"0"}]})",
                             R"({"responseData":{"code":"\u00\u0033\u0030","data":{"code":"\u00\u0033\u0030"}}})"}) {
        server.answerNextWithBody(kAction, body);
        expectFailure(body);
    }
    server.faults.damage = 1;
    expectFailure("cut short");
    server.faults.disconnect = 1;
    expectFailure("line dropped");

    // One second past the limit: 61 s for WithData, 131 s for the other two. The failure must come
    // exactly at the limit, and the answer after it must not complete the call again.
    server.faults.delay = GetParam().timeout + 1s;
    const Duration start = Clock::elapsed();
    expectFailure("too late");
    EXPECT_EQ(completedAt - start, GetParam().timeout);
    // Seven bodies and three faults make ten requests, so a failed read is not sent again by
    // itself.
    EXPECT_EQ(server.requests(kAction).size(), 10);
}

// Two reads of one action, the first answered after the second is asked, late or early, or not at all: only the second
// one's answer is taken, a network failure if that is lost. A read of another action is no read of this one.
TEST_P(Transport, OnlyTheLatestReadOfAnActionIsAnswered) {
    // Puts one record in both places. For "first" it is {"code":"0","msg":"first"}; mid(1) drops
    // the opening brace, so the same fields go on after "data" in the envelope, and the record's
    // closing brace ends the envelope.
    const auto answerNext = [this](const QString& action, const char* msg) {
        const QByteArray record = QByteArray(R"({"code":"0","msg":")") + msg + R"("})";
        server.answerNextWithBody(action, R"({"responseData":{"data":)" + record + "," + record.mid(1) + "}");
    };
    struct Case {
        const char* what;
        // The second read goes out 30 ms after the first, so even an answer delayed by 100 ms
        // arrives when the second has been asked already.
        Duration firstDelay, secondDelay;
        int firstLost = 0, secondLost = 0;
    };
    const Case cases[] = {
        {"first last", 5s, 0s}, {"first first", 100ms, 5s}, {"first lost", 0s, 0s, 1}, {"second lost", 1s, 0s, 0, 1}};
    for (const auto& [what, firstDelay, secondDelay, firstLost, secondLost] : cases) {
        QStringList answers;
        const auto readOne = [&](const char* msg, Duration delay, int lost) {
            answerNext(kAction, msg);
            GetParam().send(client, Call::Read, kAction, {}, {},
                            [&](const RetrunVO& reply) { answers.append(reply.obj ? reply.msg : "failure"); });
            // The server takes the request with the switches as they are now.
            server.faults.delay = delay;
            server.faults.lose = lost;
            runFor(30ms);
        };
        readOne("first", firstDelay, firstLost);
        readOne("second", secondDelay, secondLost);
        server.faults = {};
        runFor(5min);
        // A single entry means that the completion of the first read does not run at all, not even
        // with a failure.
        EXPECT_EQ(answers, QStringList(secondLost ? "failure" : "second")) << what;
    }

    QStringList others;
    answerNext("LoginNew.action", "other");
    GetParam().send(client, Call::Read, "LoginNew.action", {}, {}, [&](const RetrunVO&) { others.append("other"); });
    GetParam().send(client, Call::Read, kAction, {}, {}, [&](const RetrunVO&) { others.append("this"); });
    runFor(5min);
    EXPECT_THAT(others, testing::UnorderedElementsAre("other", "this"));
}

// A write in flight is not sent again from the same client, and its answer is taken whatever was asked since; once it
// is answered, it may go again.
TEST_P(Transport, AWriteGoesOnceAndIsAlwaysAnswered) {
    const LogCapture log;
    int answers = 0;
    const auto write = [&] {
        GetParam().send(client, Call::Write, kAction, {}, {}, [&](const RetrunVO&) { ++answers; });
    };
    // Holds the answer back for 5 s, so that the second write and the one made a second later both
    // find the first in flight. Those two are dropped and their completions do not run, which
    // leaves answers at 1.
    server.faults.delay = 5s;
    write();
    write();
    runFor(1s);
    server.faults.delay = {};
    write();
    // A read of the same action must not displace the waiting write, whose answer arrives while
    // ask() runs the clock.
    ask();
    runFor(10s);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(server.requests(kAction).size(), 2);
    EXPECT_TRUE(log.text().contains("in flight already")) << log.text().toStdString();

    // A write whose answer is lost stays in flight until its timeout, then completes with a
    // failure and frees the action. So answers goes from 1 to 3 and the requests from 2 to 4.
    server.faults.lose = 1;
    write();
    runFor(5min);
    write();
    runFor(5min);
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(server.requests(kAction).size(), 4);
}

// A number where a text is meant, the text read, and whether the log names its field.
struct WrittenNumber {
    const char* number;
    QString text;
    bool isNamed = false;
};

// 9007199254740993 is 2^53 + 1 and lies between two doubles; taken as a double it would turn into
// 9007199254740992, so its digits must come from the text as written. 1234.5599999999999 and
// 1234.56, however, are the same double, and the shorter text is the one expected.
const WrittenNumber kNumbers[] = {
    // Numbers that a double holds, in any form that the JSON reader takes.
    {"0", "0"},
    {"-0", "0"},
    {"-0.0", "0"},
    {"0e5", "0"},
    {"12.5", "12.5"},
    {"-12.5", "-12.5"},
    {"0.0060", "0.006"},
    {"1E2", "100"},
    {"2.50e-3", "0.0025"},
    {"9223372036854775807", "9223372036854775807"},
    {"-9223372036854775808", "-9223372036854775808"},
    {"123456789012345.6", "123456789012345.6"},
    {"1e300", "1" + QString(300, '0')},
    {"1.", "1"},
    {"-.5", "-0.5"},
    {"1.e5", "100000"},
    // A double written out at full length, as %.17g does.
    {"1234.5599999999999", "1234.56"},
    {"-1.2345599999999999E3", "-1234.56"},
    {"0.10000000000000001", "0.1"},
    // Not as its own digits, 4209199509279799808, which the reader would keep as a whole number.
    {"4.2091995092797998e18", "4209199509279800000"},
    // Numbers that no double holds as written.
    {"12345678901234567890", "12345678901234567890", true},
    {"12345678901234567890.", "12345678901234567890", true},
    {"-9223372036854775809", "-9223372036854775809", true},
    // The double nearest to it, whose shortest text is 12345678901234567000.
    {"12345678901234567168", "12345678901234567168", true},
    {"9007199254740993.0", "9007199254740993", true},
    {"0.12345678901234567890", "0.1234567890123456789", true},
    {"-.12345678901234567890", "-0.1234567890123456789", true},
    {"1.2345678901234567890e3", "1234.567890123456789", true},
    // Of the double whose shortest text is 9.3, yet not at full length.
    {"9.300000000000001", "9.300000000000001", true},
    {"1234.55999999999995", "1234.55999999999995", true},
    {"1e400", "1e400", true},
    {"1e-400", "1e-400", true},
    {"-.5e-400", "-0.5e-400", true},
    {"1.e-400", "1e-400", true},
};

TEST_P(Transport, EveryNumberIsReadAsTheNumberThatTheServerMeant) {
    for (const auto& [number, text, isNamed] : kNumbers) {
        const LogCapture log;
        const QByteArray results = QByteArray(R"("code":"0","record":{"posSn":)") + number +
                                   R"(,"merchantName":"青禾"},"list":[)" + number + "]";
        server.answerNextWithBody(kAction, "{\"responseData\":{" + results + ",\"data\":{" + results + "}}}");
        const RetrunVO reply = ask();
        const MerchantList merchant = reply.record<MerchantList>("record").value();
        EXPECT_EQ(merchant.posSn, text) << number;
        EXPECT_EQ(merchant.merchantName, "青禾") << number;
        EXPECT_EQ(InterfaceVO::textOf(reply.result("list").toArray().first()), text) << number;
        EXPECT_EQ(log.text().contains("\"posSn\""), isNamed) << log.text().toStdString();
        EXPECT_EQ(log.text().contains("of a list"), isNamed) << log.text().toStdString();
        // The digits of a reported number must stay out of the log. Others are not checked, as a
        // text like "0" may stand there for another reason.
        EXPECT_FALSE(isNamed && log.reveals(text.left(12).toStdString())) << number;
    }
}

// Texts written with escapes, each read as the JSON reader reads it, and those it refuses still refused.
TEST_F(Transport, EveryEscapeIsReadAsTheCharacterItStandsFor) {
    for (const char* written :
         {R"(\n\t\r\b\f\/)", R"(\"\\)", R"(\\n\\\")", R"(青\u79be\u0301\u00E9)", R"(\ud83d\ude00)",
          R"(\ud83d \ude00 \udc00\ud800)", R"(\u0000\u0022\u005c\u001f)", R"(a\nb\u2028c\x)"}) {
        const QByteArray body = QByteArray(R"({"responseData":{"code":"0","msg":")") + written + R"("}})";
        server.answerNextWithBody(kAction, body);
        // Qt's own reader gives the expected text. For a body that it refuses it gives an empty
        // one, and the check for that keeps two failures from passing as equal.
        const QString meant = QJsonDocument::fromJson(body)["responseData"]["msg"].toString();
        EXPECT_FALSE(meant.isEmpty()) << written;
        EXPECT_EQ(ask(&TransportAF::doPost).msg, meant) << written;
    }
    // Too few digits, a letter that is no hex digit, and a lone backslash, which escapes the
    // closing quote and leaves the text open.
    for (const char* refused : {R"(\u12)", R"(\u12g4)", R"(\)"}) {
        server.answerNextWithBody(kAction, QByteArray(R"({"responseData":{"code":"0","msg":")") + refused + R"("}})");
        EXPECT_EQ(ask(&TransportAF::doPost).code, "-1") << refused;
    }
}

// The code of the envelope, or of "data" for the variant that reads there, with what it must mean.
const std::pair<const char*, bool> kCodes[] = {
    {R"("0")", true},   {"0", true},     {"0.0", true},  {"false", false},    {"true", false},
    {"null", false},    {"{}", false},   {"[0]", false}, {R"(["0"])", false}, {R"("")", false},
    {R"("00")", false}, {"0e400", true}, {"-.0", true},  {"1e-400", false},
};

TEST_P(Transport, OnlyATextOrNumberZeroIsASuccess) {
    // The value decides, not its spelling: 0e400 is zero and succeeds, while 1e-400 is not zero,
    // though a double would round it to 0. A text must be exactly "0", so "00" is refused.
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

TEST_P(Transport, AnEndedSessionIsToldInPlaceOfTheReply) {
    // The code of the record that the call judges decides: the "data" record for a call that reads under it or asks for
    // it, the envelope for any other and in a reply without a "data" record.
    const struct {
        QByteArray content;
        bool endsJudgingData;
        bool endsJudgingEnvelope;
    } cases[] = {
        {R"("code":"0","data":{"code":"n"})", true, false},
        {R"("code":"0","data":{"code":"t","msg":"会话失效"})", true, false},
        {R"("code":"n")", true, true},
        {R"("code":"t","data":"none")", true, true},
        {R"("code":"n","data":{"code":"0"})", false, true},
        {R"("code":"t","msg":"会话失效","data":{"msg":"拒绝"})", false, true},
        {R"("code":"n","data":{"code":"n"})", true, true},
        {R"("code":"0","data":{"code":"N"})", false, false},
        {R"("code":"0","data":{"code":["n"]})", false, false},
    };
    for (const auto& [content, endsJudgingData, endsJudgingEnvelope] : cases) {
        for (const QStringList& results : {QStringList{"data"}, QStringList{"record"}, QStringList{}}) {
            // With "0" in the envelope and "n" under "data", Main ends the session when it asks
            // for "data" but completes when it asks for "record" or nothing; WithData ends it for
            // all three lists.
            const bool endsSession =
                GetParam().readsUnderData || results.contains("data") ? endsJudgingData : endsJudgingEnvelope;
            const std::string what = content.toStdString() + " asking for " + results.join(',').toStdString();
            server.answerNextWithBody(kAction, "{\"responseData\":{" + content + "}}");
            bool isCompleted = false;
            GetParam().send(client, Call::Read, kAction, {}, results, [&](const RetrunVO&) { isCompleted = true; });
            runFor(5min);
            EXPECT_EQ(client.endedSessions, endsSession ? 1 : 0) << what;
            EXPECT_EQ(isCompleted, !endsSession) << what;
            client.endedSessions = 0;
        }
    }
    // A client that is gone hears of it no more than of any other reply.
    server.answerNextWithBody(kAction, R"({"responseData":{"code":"n"}})");
    auto gone = std::make_unique<Client>();
    GetParam().send(*gone, Call::Read, kAction, {}, {}, [](const RetrunVO&) { ADD_FAILURE(); });
    // Destroyed before the clock runs, so the answer finds its client gone and the completion must
    // not be called.
    gone.reset();
    runFor(5min);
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
    // A null counts as no value and leaves the field as it was. A code that is true or an object
    // becomes empty, so that the earlier code cannot pass for this reply's verdict; msg takes true
    // as "1" and ignores a list.
    for (const auto& [dictionary, fields] : cases) {
        OrdersVODetail kept;
        kept.code = kept.msg = "kept";
        const auto bean = InterfaceVO::diction2Bean(QJsonDocument::fromJson(dictionary).object(), kept);
        EXPECT_EQ(bean.code + '|' + bean.msg, fields) << dictionary;
    }
}

// A server that answers every request with one status and body.
struct CannedHttp : Http, Owner {
    void send(const HttpRequest&, Completion completion) override {
        // Posted instead of called, since ask() requires that no completion runs before send()
        // returns.
        RunLoop::main().post(*this, [this, completion] { completion(HttpResponse{status, body}); });
    }

    int status = 200;
    QByteArray body;
};

TEST_P(Transport, WhyAReplyCannotBeUnderstoodIsLoggedButNotWhatItSays) {
    constexpr char kSecret[] = "6222021234567890";
    const QByteArray reply = QByteArray(R"({"responseData":{"code":"0","pan":")") + kSecret + R"(","data":{}}})";
    // A body, its status, and what the log must say of it.
    const struct {
        QByteArray body;
        int status;
        // Four of these are Qt's own words for a JSON error and must match them. The 2000 brackets
        // go past its limit of 1024 levels, and chopped(2) removes the two outer closing braces.
        QString reason;
    } cases[] = {
        {reply, 503, "HTTP 503"},
        {QByteArray("<html>") + kSecret + "</html>", 200, "illegal value"},
        {QByteArray(reply).replace("\"0\"", "\"\xff\xfe\""), 200, "invalid UTF8 string"},
        {QByteArray(2000, '[') + kSecret + QByteArray(2000, ']'), 200, "too deeply nested document"},
        {reply.chopped(2), 200, "unterminated object"},
        {QByteArray("[") + kSecret + "]", 200, "holds no responseData"},
    };
    CannedHttp canned;
    // The canned server lives on this stack, so the former one is put back before the test ends.
    Http* const direct = std::exchange(devices().http, &canned);
    for (const auto& [body, status, reason] : cases) {
        const LogCapture log;
        canned.status = status;
        canned.body = body;
        const RetrunVO failure = ask();
        EXPECT_EQ(failure.code, "-1") << reason.toStdString();
        EXPECT_FALSE(failure.obj) << reason.toStdString();
        EXPECT_TRUE(log.text().contains(reason)) << log.text().toStdString();
        EXPECT_TRUE(
            log.text().contains(QString("%1 (HTTP %2 with %3 bytes)").arg(kAction).arg(status).arg(body.size())))
            << log.text().toStdString();
        // The first six digits are looked for separately, as a shortened excerpt would not match
        // the whole number.
        EXPECT_FALSE(log.reveals(kSecret) || log.reveals(std::string_view(kSecret).substr(0, 6)))
            << reason.toStdString();
    }
    // What never came is no reply to understand.
    devices().http = direct;
    server.faults.delay = GetParam().timeout + 1s;
    const LogCapture log;
    ask();
    EXPECT_FALSE(log.text().contains("cannot be understood")) << log.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Variants, Transport, testing::ValuesIn(kVariants),
                         [](const auto& info) { return info.param.name; });

TEST_F(Transport, EachVariantKeepsItsOwnKindsOfResult) {
    const QByteArray results = R"("record":{"balance":12.5,"pan":null,"customerNo":9007199254740993,"fee":""},)"
                               R"("list":[{"posSn":"AC00"},7],"text":"a","number":1,"unasked":{},"publicKey":"K")";
    const auto answer = [&](const QByteArray& content) {
        server.answerNextWithBody(kAction, "{\"responseData\":{" + content + "}}");
    };

    // The "9" of the envelope must give way to the code under "data". This function leaves out the
    // number although ask() requests it.
    answer(R"("code":"9","data":{"code":0,"sessionId":"S",)" + results + '}');
    const RetrunVO underData = ask(TransportAF::doPostWithData);
    EXPECT_EQ(underData.code, "0");
    EXPECT_EQ(underData.obj->keys(), QStringList({"list", "record", "text"}));
    EXPECT_EQ(Util::get_session_id(), "S");
    answer(R"("code":"0","data":"none")");
    EXPECT_FALSE(ask(TransportAF::doPostWithData).obj);

    answer(results);
    EXPECT_EQ(ask(TransportAF::doPostNOStandert).obj->keys(), QStringList({"list", "number", "record", "text"}));
    // Two replies with a publicKey have been read by now without keeping it. doPost does keep it,
    // so its turn has to come last.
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
    // A null in the reply gives a null text and "" an empty one, so that the two can be told
    // apart.
    EXPECT_TRUE(user.pan.isNull());
    EXPECT_FALSE(user.fee.isNull());
}

TEST_F(Transport, RecordsAndPushesJudgeTheirOwnCodesAlike) {
    for (const auto& [code, succeeds] : kCodes) {
        // The code comes straight from Qt's reader here, without the transport in between, and
        // must be judged by the same table.
        const QJsonObject data = QJsonDocument::fromJson(QByteArray(R"({"code":)") + code + "}").object();
        EXPECT_EQ(isSuccess(InterfaceVO::diction2Bean<OrdersVODetail2>(data).code), succeeds) << code;
        const QJsonObject push{
            {"aps", QJsonObject{{"alert", QJsonObject{{"responseData", QJsonObject{{"data", data}}}}}}}};
        EXPECT_EQ(WalletPush::read(push).value().result.isSuccess(), succeeds) << code;
    }
}

TEST_F(Transport, AFieldThatIsNoTextIsLeftOutAndNamedButNotShown) {
    const LogCapture log;
    // The card number is a key within the object, so logging even the keys of an unfit value would
    // reveal it.
    server.answerNextWithBody(
        kAction, R"({"responseData":{"code":"0","record":{"code":"0","pan":{"6222021234567890":1},"sn":["A1B2C3"]}}})");
    const OrdersVODetail2 order = ask(TransportAF::doPost).record<OrdersVODetail2>("record").value();
    EXPECT_TRUE(order.pan.isNull());
    EXPECT_TRUE(order.sn.isNull());
    EXPECT_TRUE(log.text().contains("\"pan\"") && log.text().contains("\"sn\"")) << log.text().toStdString();
    EXPECT_FALSE(log.reveals("6222021234567890") || log.reveals("A1B2C3"));
}

TEST_F(Transport, ParametersArriveUnchangedAndAbsentOnesNotAtAll) {
    // Form encoding gives these characters a meaning of their own: a + could arrive as a blank, &
    // and = could split the value, and %41 could become A. An empty text is sent, a null one is
    // not.
    ask(TransportAF::doPost, {{"sign", "a+b/c==&d=%41 霁"}, {"empty", ""}, {"absent", QString()}});
    EXPECT_EQ(server.requests(kAction).last(), QJsonObject({{"sign", "a+b/c==&d=%41 霁"}, {"empty", ""}}));
}

}  // namespace
}  // namespace vantelo
