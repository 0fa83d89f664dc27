/*
 * Walks the app from the login form to the home screen and beyond, against a sandbox server whose
 * replies the tests script. A reply or fault is set up before the tap or notice that makes the app
 * ask for it. The outcome is then read from the texts and screen on the phone, the requests the
 * server has counted, and what the app has stored. Much of it turns on the reply's code: whether
 * it lets the login go on, is shown as a refusal or a network failure, or leads back to the login
 * form.
 */
#include "app/login/LoginViewController.h"
#include "app/shell/AccountInfo.h"
#include "app/shell/Unity.h"
#include "platform/core/UserSettings.h"
#include "tests/support/Journey.h"
#include "tests/support/LogCapture.h"

namespace vantelo {
namespace {

using namespace sandbox;

using Login = Journey;
using Home = Journey;

TEST_F(Login, LeadsHomeWithTheLedgersFigures) {
    // Booked in fen with the last two digits set apart: 1638403 fen is the ￥16384.03 awaited
    // below. It has to be in the ledger before the login, which fetches the figures.
    server.ledger().book({.amountFen = 16'384'03, .username = logins::kLibrary});
    phone.type("手机号", logins::kLibrary).type("密码", "123456").screenshot().tap("登录");
    phone.waitFor("￥16384.03").waitFor("￥483615.97").screenshot();
    EXPECT_TRUE(phone.sees("青禾便利店"));
    EXPECT_EQ(Util::get_posSn(), serials::kLibrary);
    EXPECT_EQ(UserSettings::standard().text("channelId"), SandboxPush::kChannelId);
}

TEST_F(Login, WrongPasswordAndDeadServerAreToldApart) {
    phone.type("手机号", logins::kLibrary).type("密码", "654321").tap("登录");
    phone.waitFor("用户名或密码错误").screenshot("refused").tap("确定");
    server.faults.disconnect = 1;
    phone.tap("登录").waitFor("连接超时,请检测网络!").tap("确定");
    // A "t" without a message reads to the user just like the dropped connection above, while the
    // wrong password has a text of its own.
    server.answerNext("LoginNew.action", refusal("", "t"));
    phone.tap("登录").waitFor("连接超时,请检测网络!");
    // None of the three failed attempts may leave a username behind.
    EXPECT_TRUE(Util::get_username().isNull());
}

TEST_F(Login, CodeThatIsNoTextRefusesTheLogin) {
    // The scripted body answers only the named action, so the requests before it succeed and each
    // round is refused one step further along.
    for (const char* action : {"Consult.action", "LoginNew.action", "GetMerchantsNew.action"}) {
        SCOPED_TRACE(action);
        // The code is the JSON boolean false, not a string such as "0".
        const QByteArray refused = R"({"code":false,"msg":"登录被拒绝"})";
        // Puts the same refusal into both records. mid(1) drops its opening brace, so its members
        // continue "responseData" after "data" and its closing brace ends that object, giving
        // {"responseData":{"data":{"code":false,...},"code":false,...}}. The outcome then does not
        // depend on which record the action is judged by.
        server.answerNextWithBody(action, R"({"responseData":{"data":)" + refused + "," + refused.mid(1) + "}");
        phone.type("手机号", logins::kLibrary).type("密码", "123456").tap("登录");
        phone.waitFor("登录被拒绝").tap("确定");
        EXPECT_TRUE(phone.screen<LoginViewController>());
    }
}

TEST_F(Login, AReplyWithABrokenEscapeIsANetworkFailureAndNoSuccess) {
    // Read from the escapes after the broken one, its codes would say "0".
    server.answerNextWithBody("LoginNew.action",
                              R"({"responseData":{"code":"\u00\u0033\u0030","sessionId":"s1",)"
                              R"("data":{"code":"\u00\u0033\u0030","customerNo":"C1","posSn":"P1"}}})");
    phone.type("手机号", logins::kLibrary).type("密码", "123456").tap("登录");
    // Idling first lets a login that wrongly went on send its next request, which the check for
    // GetMerchantsNew.action would then find.
    phone.waitFor("连接超时,请检测网络!").tap("确定").waitUntilIdle();
    EXPECT_TRUE(phone.screen<LoginViewController>());
    EXPECT_TRUE(server.requests("GetMerchantsNew.action").isEmpty());
    EXPECT_TRUE(Util::get_username().isNull());
}

// A reply on the way to the home screen with "n" or "t" in one of its two records, and whether that is the record by
// which the action is judged, so that the login reads it as a network failure.
struct RecodedReply {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* action;
    QJsonObject envelope;
    QJsonObject data;
    bool endsSession;
};

const RecodedReply kRecodedReplies[] = {
    // Judged by its envelope.
    {"ConsultEnvelope", "Consult.action", {{"code", "n"}, {"msg", "会话已失效"}}, {}, true},
    {"ConsultData", "Consult.action", {{"code", "0"}}, {{"code", "t"}, {"msg", "会话已失效"}}, false},
    // Asks for its "data" record.
    {"LoginEnvelope", "LoginNew.action", {{"code", "t"}, {"msg", "会话已失效"}}, {}, false},
    {"LoginData", "LoginNew.action", {{"code", "0"}}, {{"code", "n"}, {"msg", "会话已失效"}}, true},
    // Reads under "data".
    {"MerchantsEnvelope", "GetMerchantsNew.action", {{"code", "n"}, {"msg", "会话已失效"}}, {}, false},
    {"MerchantsData", "GetMerchantsNew.action", {{"code", "0"}}, {{"code", "t"}, {"msg", "会话已失效"}}, true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecodedReply. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const RecodedReply& reply, std::ostream* out) {
    *out << reply.name;
}

// Journey is already a GoogleTest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
struct RecodedLogin : Journey, testing::WithParamInterface<RecodedReply> {};

TEST_P(RecodedLogin, EndsOnlyByTheCodeOfTheRecordThatTheActionIsJudgedBy) {
    // For example, LoginEnvelope has "t" in the envelope, but LoginNew.action is judged by its
    // data, so the home screen opens. LoginData has "0" in the envelope and "n" in the data, and
    // the login stops.
    server.overlayNext(GetParam().action, GetParam().envelope, GetParam().data);
    phone.type("手机号", logins::kLibrary).type("密码", "123456").tap("登录");
    if (GetParam().endsSession) {
        phone.waitFor("连接超时,请检测网络!").tap("确定").waitUntilIdle();
        EXPECT_TRUE(phone.screen<LoginViewController>());
    } else {
        phone.waitForScreen<mainViewController>();
        phone.waitFor("￥");
    }
    // Holds for both outcomes: the server's own message is never shown, and where the login
    // failed, its one alert is gone once confirmed.
    EXPECT_FALSE(phone.sees("会话已失效") || phone.sees("连接超时"));
}

INSTANTIATE_TEST_SUITE_P(Login, RecodedLogin, testing::ValuesIn(kRecodedReplies),
                         [](const auto& info) { return info.param.name; });

TEST_F(Login, AgreementOpensAndCloses) {
    phone.tap("服务协议").waitFor("三、交易规则").screenshot().back().waitForScreen<LoginViewController>();
}

TEST_F(Login, AnotherUserDoesNotInheritTheStoredIdentity) {
    logIn();
    // Stored by hand, as if left by the first user. It must outlast that user's next login and be
    // gone, not just empty, after another user's.
    UserSettings::standard().set("identityNo", "110101199003070011");
    phone.screen()->popToRoot();
    logIn();
    EXPECT_FALSE(UserSettings::standard().text("identityNo").isNull());
    phone.screen()->popToRoot();
    logIn(logins::kAldun);
    EXPECT_TRUE(UserSettings::standard().text("identityNo").isNull());
}

struct OnEitherClock : Journey, testing::WithParamInterface<bool> {};

TEST_P(OnEitherClock, PasswordIsChangedAndAnEndedSessionReturnsToLogin) {
    // Comes before anything is typed, so the whole journey runs on the one clock.
    if (GetParam()) useRealClockAndHttp();
    // Must exist before the first password is typed, or the log check below would miss what was
    // written earlier.
    const LogCapture log;
    phone.type("手机号", logins::kLibrary).type("密码", "654321").tap("登录").waitFor("用户名或密码错误").tap("确定");
    logIn().open(Unity::getXibViewController("ModifyPwdViewController"));
    // The plus, space, ampersand and percent sign all have a meaning in form encoding, so a
    // password sent unescaped would reach the server changed. The shorter confirmation is there to
    // be refused first.
    phone.type("原密码", "000000").type("新密码", "a+b &密码%").type("确认密码", "a+b").tap("确认修改");
    phone.waitFor("两次输入的新密码不一致").tap("确定").type("确认密码", "a+b &密码%").screenshot().tap("确认修改");
    phone.waitFor("原密码错误")
        .tap("确定")
        .type("原密码", "123456")
        .tap("确认修改")
        .waitFor("密码修改成功")
        .tap("确定");
    EXPECT_EQ(server.account(logins::kLibrary)->password, "a+b &密码%");
    for (const char* password : {"654321", "123456", "a+b &密码%"}) EXPECT_FALSE(log.reveals(password)) << password;

    for (const char* code : {"n", "t"}) {
        logIn();
        // Scripted only after logIn(), because the home screen sends this same query on arrival
        // and would use up the refusal. The notice below makes it ask again.
        server.answerNext("QueryBasicInfoNew.action", refusal("", code));
        NotificationCenter::post(notices::kQueryBasicInfo);
        phone.waitForScreen<LoginViewController>();
    }
}

INSTANTIATE_TEST_SUITE_P(Login, OnEitherClock, testing::Bool(),
                         [](const auto& info) { return info.param ? "RealHttp" : "Virtual"; });

// Whatever the action and the way it is sent, an envelope of "n" or "t" without a "data" record ends the session.
TEST_F(Home, EndedSessionReturnsToLoginFromEveryCall) {
    // The binding journey waits for this reader's serial number to be listed, so the reader has to
    // be in reach.
    world.reader(serials::kNewAldun)->setPresent(true);
    const struct {
        const char* action;
        // Starts at the login form and ends with the tap that sends the action. Each round
        // finishes on that form, so the next can start there.
        std::function<void()> ask;
    } calls[] = {
        {"QuickCardPay.action",
         [&] {
             logIn().tap("快捷支付").wait(1s).keys("8").tap("确定").tap("添加新卡支付");
             phone.type("银行卡号", cards::creditChip.pan.c_str())
                 .type("卡片有效期", "1249")
                 .type("卡片CVV", cards::creditChip.cvv.c_str())
                 .type("手机号码", "13900000011")
                 .tap("支付 ￥8.00");
         }},
        {"ALiPayOrderQuery.action", [&] { logIn().tap("扫码支付").tap("支付宝支付").wait(1s).keys("3").tap("确定"); }},
        {"AddCustomerBindDevice.action",
         [&] { logIn(logins::kNewcomer).tap("刷卡").tap("蔚岑").waitFor(serials::kNewAldun).tap(serials::kNewAldun); }},
        {"QueryOrdersByPage.action", [&] { logIn().tap("账单"); }},
        {"CustomerAllInFo.action", [&] { logIn().tap("账户").tap("额度与费率"); }},
    };
    for (const auto& [action, ask] : calls) {
        for (const char* code : {"n", "t"}) {
            SCOPED_TRACE(std::string(action) + " " + code);
            server.answerNextWithBody(action,
                                      QByteArray(R"({"responseData":{"code":")") + code + R"(","msg":"会话已失效"}})");
            ask();
            phone.waitForScreen<LoginViewController>();
            phone.waitUntilIdle();
            EXPECT_FALSE(phone.sees("会话已失效") || phone.sees("当前网络异常") || phone.sees("失败"));
            // The server's count runs on over both codes: one request after "n", two after "t". A
            // retry after the ended session would make it higher. Comparing with a string_view
            // compares the characters, not the pointers.
            EXPECT_EQ(server.requests(action).size(), code == std::string_view("n") ? 1 : 2);
        }
    }
}

TEST_F(Home, TilesRefuseUntilTheFiguresAreThere) {
    server.faultyAction = "QueryBasicInfoNew.action";
    // Only one query fails, so a later one brings the balance without a new login.
    server.faults.disconnect = 1;
    phone.type("手机号", logins::kLibrary).type("密码", "123456").tap("登录").waitFor("当前网络异常").tap("确定");
    phone.tap("刷卡").waitFor("商户信息还未获取，请稍等").tap("确定").waitFor("￥500000.00");
    phone.tap("更多").waitFor("功能上线中，敬请期待!");
}

TEST_F(Home, FiguresWhoseCodeIsNoTextAreARefusal) {
    // The reply carries a balance although it is refused; the tile must still act as if no figures
    // had come.
    server.answerNext("QueryBasicInfoNew.action", {{"code", false}, {"msg", "查询失败"}, {"balance", "500000"}});
    phone.type("手机号", logins::kLibrary).type("密码", "123456").tap("登录").waitFor("查询失败").tap("确定");
    phone.tap("刷卡").waitFor("商户信息还未获取，请稍等");
}

TEST_F(Home, TilesRefuseTheSpecialMerchant) {
    server.account(logins::kLibrary)->merchants[0].mcc = "9997";
    logIn().tap("刷卡").waitFor("该商户此功能不可用\n请切换到其他商户");
}

TEST_F(Home, AdoptsOneNewMerchantForEachTimeItComesIntoView) {
    // As the acquirer opens them with a first order.
    server.account(logins::kLibrary)->merchants << Merchant{"快捷商户", "8610000021"}
                                                << Merchant{"微信商户", "8610000031"};
    logIn();
    const auto listings = [this] { return server.requests("GetMerchantsNew.action").size(); };
    // Counted after the login, which lists the merchants itself, so that only the listings caused
    // by the notices are measured.
    const qsizetype before = listings();
    NotificationCenter::post(notices::kAddCustomer, {"快捷商户", "", "8610000021"});
    phone.waitFor("快捷商户").waitUntil([&] { return listings() == before + 1; });

    NotificationCenter::post(notices::kAddCustomer, {"微信商户", "", "8610000031"});
    // Nothing is expected to happen, so there is nothing to wait for; the second gives a wrongly
    // accepted notice time to show.
    phone.wait(1s);
    EXPECT_FALSE(phone.sees("微信商户"));
    EXPECT_EQ(listings(), before + 1);

    // Covering the home screen and coming back makes it ready to adopt one more, so the notice
    // ignored above now works.
    phone.open(Unity::getXibViewController("ModifyPwdViewController")).back().waitForScreen<mainViewController>();
    NotificationCenter::post(notices::kAddCustomer, {"微信商户", "", "8610000031"});
    phone.waitFor("微信商户").waitUntil([&] { return listings() == before + 2; });
}

TEST_F(Home, FollowsTheMerchantThatOtherScreensAnnounce) {
    server.account(logins::kLibrary)->merchants.append({"青禾二店", "8610000011", serials::kAldun});
    logIn();
    NotificationCenter::post(notices::kChangeCustomer, {"青禾二店", serials::kAldun, "8610000011"});
    EXPECT_TRUE(phone.sees("青禾二店"));

    // With a default merchant stored, the same notice no longer decides: the home screen shows the
    // default, not the merchant announced.
    AccountInfo{{"青禾便利店", serials::kLibrary, "8610000001"}, true}.store();
    NotificationCenter::post(notices::kChangeCustomer, {"青禾二店", serials::kAldun, "8610000011"});
    EXPECT_TRUE(phone.sees("青禾便利店"));

    // The default's reader is replaced, so the default is forgotten.
    server.account(logins::kLibrary)->merchants[0].posSn = "041100000099";
    // The server's record is changed before the notice, so both name the same new reader.
    NotificationCenter::post(notices::kAddDevices, {.posSn = "041100000099", .customerNo = "8610000001"});
    phone.waitFor("041100000099").waitUntil([] { return !AccountInfo::load(); });
}

}  // namespace
}  // namespace vantelo
