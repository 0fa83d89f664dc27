/*
 * Checks the amount screen: how keys build the amount, which amounts and conditions stop a
 * payment, and what the screen passes on. Limits come from the server's account, so a test changes
 * the account, has the app fetch it again, and then tries amounts on both sides of a limit. A
 * payment that is let through shows as the change to the next screen, a refusal as an alert.
 */
#include "app/account/BindBankCardViewController.h"
#include "app/binding/ChangeUserViewController.h"
#include "tests/journeys/payment/PaymentJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;

struct AmountScreen : PaymentJourney<CardReader, logins::kLibrary, serials::kLibrary> {
    // The app judges amounts by the figures it fetched last. A changed account has no effect on it
    // until this notice makes it ask again, and the wait leaves time for the reply.
    void takeNewFigures() {
        NotificationCenter::post(notices::kQueryBasicInfo);
        phone.wait(1s);
    }

    // What the pay button answers to an amount; empty when it lets it pass. From the home screen and back.
    QString refusalOf(const QString& keys) {
        cashier.enterAmount(keys);
        const bool isPassed = phone.screen<ChangeUserViewController>();
        // The alert's message is the last text but one on show.
        const QString refusal = isPassed ? "" : phone.texts().end()[-2];
        isPassed ? phone.waitUntilIdle().back() : phone.tap("确定");
        goHome();
        return refusal;
    }
};

// Deleting can change where the next digit lands: in "1.53<<4" the point goes with the 5, so the 4
// joins the yuan and gives 14.00, while in "1.05<7" the 7 takes the tenths and gives 1.70. A third
// decimal is ignored, and so are yuan digits after the tenth, though the fen that follow still
// count.
TEST_F(AmountScreen, KeysFillTheAmountAsOnACashRegister) {
    // "<" is the delete key.
    const std::pair<QString, QString> cases[] = {
        {"0012", "12.00"},
        {"1.537", "1.53"},
        {"1.057", "1.05"},
        {"1.53<", "1.50"},
        {"1.53<<4", "14.00"},
        {"1.05<7", "1.70"},
        {"12<<<", "0.00"},
        {".5", "0.50"},
        {"1.5", "1.50"},
        {"1.5", "1.50"},
        {"123456789012.34", "1234567890.34"},
    };
    auto& screen = phone.tap("刷卡").waitForScreen<ConsumeViewController>();
    for (const auto& [keys, amount] : cases) {
        for (const QChar key : keys) phone.tap(key == '<' ? "删除" : QString(key));
        EXPECT_TRUE(phone.sees("¥ " + amount)) << keys.toStdString();
        // Every return to the screen starts afresh.
        phone.open(std::make_unique<ViewController>()).screen()->pop();
        // Without this wait the next case's keys could be tapped before the screen is back.
        phone.waitUntil([&] { return screen.isInView(); });
    }
}

TEST_F(AmountScreen, EachLimitPassesAtEqualityAndRefusesOneFenMore) {
    account.maxAmountFen = 262144'00;
    takeNewFigures();
    EXPECT_EQ(refusalOf("0"), "请输入金额!");
    EXPECT_EQ(refusalOf("0.09"), "金额太小无法支付，请重新输入!");
    EXPECT_EQ(refusalOf("0.1"), "");
    EXPECT_EQ(refusalOf("262144"), "");
    EXPECT_EQ(refusalOf("262144.01"), "单笔消费金额最高262144.00元，请重新输金额");

    // Now lower than the single payment limit, the day's limit decides: 131072.01 equals it and
    // passes, 131072.02 does not.
    account.dayLimitFen = 131072'01;
    takeNewFigures();
    EXPECT_EQ(refusalOf("131072.01"), "");
    EXPECT_EQ(refusalOf("131072.02"), "交易金额大于今日剩余消费额度,无法交易,请重新输入交易金额!");

    phone.wait(1s);
    // This reply names a balance but no limits. The single payment limit then counts as 0, and
    // even 1 yuan is refused.
    server.answerNext("QueryBasicInfoNew.action", success({{"balance", "100"}}));
    takeNewFigures();
    EXPECT_EQ(refusalOf("1"), "单笔消费金额最高0元，请重新输金额");
}

TEST_F(AmountScreen, AboveTheSystemLimitASettlementCardIsNeeded) {
    account.settlementCard = {};
    takeNewFigures();
    EXPECT_EQ(refusalOf("50000"), "");
    cashier.enterAmount("50000.01");
    phone.waitFor("请先绑定结算卡，再进行实名认证").tap("稍后再去").waitFor("¥ 0.00");
    phone.keys("50000.01").tap("请刷卡").tap("现在就去");
    EXPECT_TRUE(phone.waitForScreen<BindBankCardViewController>().isFromConsume);

    // The server's account still has no card. The notice alone lets the same amount through,
    // marked as excess.
    NotificationCenter::post(notices::kBindingCardState);
    phone.back().keys("50000.01").tap("请刷卡");
    EXPECT_TRUE(phone.waitForScreen<ChangeUserViewController>().payment->isExcessAmount);
}

TEST_F(AmountScreen, NoPaymentWithoutALocation) {
    // The first attempt comes before the location is known and is refused; after 5 s the same
    // amount, still entered, goes through.
    world.location.delay = 5s;
    cashier.enterAmount("1");
    phone.waitFor("当前未获取到地理位置，请允许app访问您的位置!").tap("确定").wait(5s);
    phone.tap("请刷卡").waitForScreen<ChangeUserViewController>();

    world.location.isDenied = true;
    phone.waitUntilIdle().back().waitFor("定位服务没有开启").tap("确定").waitForScreen<mainViewController>();
}

TEST_F(AmountScreen, ChosenProductGoesIntoTheRequest) {
    phone.tap("刷卡").tap("商品选择").wait(300ms).screenshot("products").tap("商品选择").wait(300ms);
    EXPECT_FALSE(phone.sees("男装女装"));
    // The categories cover only the top of the screen: the lower keys stay in reach.
    phone.tap("商品选择").wait(300ms).keys("9");
    EXPECT_TRUE(phone.sees("男装女装"));
    EXPECT_TRUE(phone.sees("¥ 9.00"));
    // The delete key removes the 9 typed above, so the 2 that follows makes 2.00 and not 92.00.
    phone.tap("家具办公").tap("删除");
    // The choice shows nowhere but in the request.
    EXPECT_FALSE(phone.sees("家具办公") || phone.sees("家电办公"));
    phone.keys("2").tap("请刷卡");
    cashier.reachReader().present(cards::creditStripe).enterPin("").sign();
    phone.tap("提交");
    expectCharged(2'00, cards::creditStripe);
    EXPECT_EQ(sent("prdtName"), "家电办公");
}

TEST_F(AmountScreen, QuickPaymentKeepsThePrincipalsIdentity) {
    auto quick = std::make_unique<ConsumeViewController>();
    quick->payType = PayType::Quick;
    phone.open(std::move(quick)).wait(1s);
    // Opening the screen for a quick payment must leave the stored name and identity number as the
    // account has them.
    EXPECT_EQ(UserSettings::standard().text("realName"), account.legalPerson);
    EXPECT_EQ(UserSettings::standard().text("identityNo"), account.identityNo);
}

}  // namespace
}  // namespace vantelo
