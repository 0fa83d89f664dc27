/*
 * Drives the certified-card screens through a simulated phone against a sandbox server, from the
 * list to the swipe, the form and back to the list. List tests either queue a raw reply for the
 * next request or let the server answer from its own card state, which they also check afterwards.
 * Tests of the first step share a helper that logs in and opens it, after which simulated readers
 * and the audio jack decide how the swipe goes. Failure cases end by checking that the swipe
 * button can still be tapped.
 */
#include "app/account/CertificationReadVC.h"
#include "app/account/CertificationVC.h"
#include "app/account/CertificationWriteVC.h"
#include "app/binding/LanyaViewController.h"
#include "app/binding/ZezovLink.h"
#include "app/login/LoginViewController.h"
#include "sandbox/readers/zezov/ZezovReader.h"
#include "sandbox/server/CertifiedCards.h"
#include "tests/journeys/account/AccountJourney.h"
#include "tests/support/Cashier.h"

namespace vantelo {
namespace {

using namespace sandbox;

using CertifiedList = AccountJourney;

// The verdict is case-sensitive: "TRUE" passes, while "true" and a missing status fail. A null
// bank and UNKNOWNBANK both read 未知银行, an unlisted code such as XYZ shows as it stands, and a
// missing bank shows no name at all. The first expiry loses its time of day.
TEST_F(CertifiedList, NamesBanksAndVerdicts) {
    const auto card = [](const QJsonValue& bank, const char* status, const char* expiry) {
        return QJsonObject{
            {"bankInfo", bank}, {"pan", "622200*********4562"}, {"status", status}, {"expireTime", expiry}};
    };
    QJsonObject withoutBank{{"pan", "no bank"}};
    server.answerNext(
        "FindNameList.action",
        success(
            {{"list", QJsonArray{card("BCM", "TRUE", "2027-05-31 00:00:00"), card(QJsonValue::Null, "true", "20270531"),
                                 card("UNKNOWNBANK", "FALSE", ""), card("XYZ", "TRUE", ""), withoutBank}}}));
    logIn().tap("实名认证").waitFor("认证记录").screenshot();
    QStringList shown = phone.texts();
    // The masked number would otherwise stand between the rows and break the one expected string;
    // "no bank" stays and marks the last row.
    shown.removeAll("622200*********4562");
    EXPECT_THAT(
        shown.join(' ').toStdString(),
        testing::HasSubstr(
            "交通银行 审核通过 有效期至 2027-05-31 未知银行 审核失败 未知银行 审核失败 XYZ 审核通过 审核失败 no bank"));
}

TEST_F(CertifiedList, WithoutCardsShowsOnlyTheWayToAddOne) {
    logIn();
    // An empty list and a refusal with the code "init" must look the same: no alert and no list
    // heading.
    for (const QJsonObject& reply : {success({{"list", QJsonArray{}}}), refusal("", "init")}) {
        server.answerNext("FindNameList.action", reply);
        phone.tap("实名认证").waitForScreen<CertificationVC>();
        phone.waitUntilIdle().screenshot("empty");
        EXPECT_THAT(phone.texts(), testing::UnorderedElementsAre("实名认证", "添加银行卡"));
        phone.back();
    }
}

TEST_F(CertifiedList, CardGoesOnlyWhenTheServerHasDeletedIt) {
    auto& certified = server.state<CertifiedCards>();
    certified.certify(logins::kLibrary, cards::debitChip);
    logIn().tap("实名认证");
    // This reply serves the first deletion only, so the second reaches the server's own card
    // state. The alert must take the outer msg, not the nested 内部, and the row must survive for
    // the second swipe.
    server.answerNextWithBody("DeleteNameList.action",
                              R"({"responseData":{"msg":"暂不能删除","data":{"msg":"内部"}}})");
    phone.swipeLeft("审核通过").tap("删除");
    expectAlert("暂不能删除").swipeLeft("审核通过").tap("删除").waitUntilIdle();
    EXPECT_FALSE(phone.sees("审核通过") || phone.sees("认证记录"));
    EXPECT_TRUE(certified.entries.empty());

    phone.back().tap("实名认证").wait(100ms);
    EXPECT_TRUE(phone.canTap("添加银行卡"));
    phone.back().wait(1s);
    // With the session gone, opening the list must lead to the login screen.
    server.expireSessions();
    phone.tap("实名认证").waitForScreen<LoginViewController>();
}

TEST_F(CertifiedList, IsWhereAnUnknownCardAndTheFormsBackButtonLead) {
    logIn().tap("实名认证").waitUntilIdle();
    const auto openSecondStep = [this](const std::string& pan) -> Phone& {
        auto step = std::make_unique<CertificationWriteVC>();
        // The card is filled in before the move, as the phone owns the screen from then on.
        step->card = {pan.c_str(), "aldun"};
        return phone.waitUntilIdle().open(std::move(step)).screenshot().tap("填写银行卡信息");
    };
    openSecondStep("9999000000000000");
    expectAlert("卡类型识别失败,请联系登录页的400电话").waitForScreen<CertificationVC>();
    openSecondStep(cards::creditChip.pan).waitFor("CVV").back().waitForScreen<CertificationVC>();
}

struct Certification : AccountJourney {
    Phone& openFirstStep(const QString& username) { return logIn(username).tap("实名认证").tap("添加银行卡"); }
};

struct CertificationByReader : Certification, testing::WithParamInterface<const char*> {};

TEST_P(CertificationByReader, SwipedCardAppearsInTheList) {
    // The reader is looked up by the serial of the login's first merchant, so each parameter runs
    // with that merchant's own reader.
    CardReader& reader = *world.reader(server.account(GetParam())->merchants[0].posSn);
    reader.setPresent(true);
    openFirstStep(GetParam()).tap("刷卡认证").waitUntil([this] { return !phone.screen<CertificationReadVC>(); });
    Cashier(phone, reader).reachReader().present(cards::debitStripe).enterPin("123456", "请填写银行卡信息");
    phone.tap("填写银行卡信息").type("姓名", cardholder::kName).type("身份证号", cardholder::kIdentityNo);
    phone.type("银行预留手机", "13900000011").tap("短信验证码").waitFor("发送成功");
    // The code is read after 发送成功 has shown; before that the outbox could still be empty, and
    // back() on an empty container is undefined.
    phone.type("请输入短信验证码", server.smsOutbox.back().code).tap("提交");
    expectAlert("实名认证成功").waitForScreen<CertificationVC>();
    phone.waitFor(cards::debitStripe.maskedPan().c_str()).waitFor("审核通过");
    // Certifying a card must book no charge, although a card and PIN were entered.
    EXPECT_TRUE(server.ledger().empty());
}

// The login doubles as the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Account, CertificationByReader,
                         testing::Values(logins::kLibrary, logins::kZezov, logins::kAldun),
                         [](const auto& info) { return info.param; });

TEST_F(Certification, FlatOrFailingAudioReaderLeavesTheScreenUsable) {
    auto& reader = world.reader<ZezovReader>(serials::kZezov);
    reader.setPresent(true);
    reader.batteryLevel = ZezovReader::kFlatBattery;
    openFirstStep(logins::kZezov).screenshot().tap("刷卡认证");
    expectAlert("当前电量不足，请及时充电");
    // Set after the battery alert, so that the second tap meets a reader that no longer answers;
    // that message may take up to two minutes.
    reader.faults.silent = true;
    phone.tap("刷卡认证").waitFor("请检查音频设备电量是否充足", 120s).tap("确定");
    EXPECT_TRUE(phone.canTap("刷卡认证"));
}

TEST_F(Certification, TenPercentIsTheLastFlatBattery) {
    logIn();
    // 10.9 still counts as flat and 11 is the first value to pass; an empty percentage is treated
    // as flat too.
    for (const auto& [percentage, isEnough] : {std::pair{"10", false}, {"10.9", false}, {"11", true}, {"", false}}) {
        EXPECT_EQ(checkZezovBattery({{"batteryPercentage", percentage}}), isEnough) << percentage;
        EXPECT_EQ(phone.sees("当前电量不足，请及时充电，否则可能无法正常交易！"), !isEnough) << percentage;
        // An alert left open would still be seen in the next round, where 11 expects none.
        if (!isEnough) phone.tap("确定");
    }
}

TEST_F(Certification, SoundProblemsAreNamedAndLeaveTheScreenUsable) {
    world.reader<ZezovReader>(serials::kZezov).setPresent(true);
    openFirstStep(logins::kZezov);
    const std::pair<bool SandboxAudioJack::*, const char*> kProblems[] = {
        {&SandboxAudioJack::failsToStart, "音频设备没有启动，请检查！"},
        {&SandboxAudioJack::deniesMicrophone, "您的麦克风被禁用了。\n请在\"设置 —> 隐私 —> 霁榕\"中设置为可用。"},
        {&SandboxAudioJack::playsOtherAudio, "其他软件占用了音频功能，请检查！"},
    };
    for (const auto& [problem, message] : kProblems) {
        // One switch is on at a time and is cleared before the next round, so each message can be
        // traced to its own problem.
        world.jack.*problem = true;
        phone.tap("刷卡认证").waitFor(message, 10s).tap("确定").waitUntilIdle();
        world.jack.*problem = false;
        // Without sound the reader cannot be found, so it is to be connected.
        if (phone.screen<LanyaViewController>()) phone.back().waitForScreen<CertificationReadVC>();
        EXPECT_TRUE(phone.canTap("刷卡认证")) << message;
    }
}

TEST_F(Certification, AnotherMerchantsAudioReaderLeadsToTheConnectScreen) {
    world.reader(serials::kZezov)->setPresent(true);
    // The first merchant has no reader serial, so the serial expected on the connect screen can
    // come only from the second.
    shop().merchants = {{"快捷商户", "8610000021"}, {"青禾便利店", shop().customerNo, "20150000000009"}};
    EXPECT_EQ(openFirstStep(logins::kLibrary).tap("刷卡认证").waitForScreen<LanyaViewController>().posSn_lanyaVC,
              "20150000000009");
}

}  // namespace

}  // namespace vantelo
