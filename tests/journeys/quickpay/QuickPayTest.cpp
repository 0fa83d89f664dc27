/*
 * Takes quick payments, which need a card number and a texted code instead of a reader, from the
 * home screen to the payment's details. The fixture's helpers each do one leg: entering the
 * amount, typing a card, answering the text message, or paying with a saved card. Tests chain them
 * and then compare the screens with the sandbox server's ledger, its requests and its outbox of
 * text messages. Further tests cover bank names and logos, screens opened directly by the test,
 * and answers lost after the server has acted.
 */
#include "app/payment/ConsumeViewController.h"
#include "app/quickpay/AddBankCardViewController.h"
#include "app/quickpay/BankCodeNames.h"
#include "app/quickpay/InvitationCodeViewController.h"
#include "app/quickpay/MobPhoneRechargeViewController.h"
#include "app/quickpay/TestVC.h"
#include "app/quickpay/UnCardConsumeViewController.h"
#include "app/records/PayDetailVC.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/TableView.h"
#include "sandbox/server/CertifiedCards.h"
#include "sandbox/server/QuickPayState.h"
#include "sandbox/server/ServiceMerchants.h"
#include "tests/support/Journey.h"
#include "tests/support/LostAnswers.h"

namespace vantelo {
namespace {

using namespace sandbox;

// The number that the demo cards were issued with; a new card typed with another one is refused.
constexpr char kMobile[] = "13900000011";

struct QuickPay : Journey {
    // Starts from the home screen, so a test that is deeper in the app has to go back there first.
    Phone& enter(const QString& amount) { return phone.tap("快捷支付").wait(1s).keys(amount).tap("确定"); }
    Phone& typeCard(const Card& card = cards::creditChip) {
        return phone.type("银行卡号", card.pan.c_str())
            .type("卡片有效期", "1249")
            .type("卡片CVV", card.cvv.c_str())
            .type("手机号码", kMobile);
    }
    Phone& confirmBySms() {
        // The wait comes first because the newest message is read from the outbox right after it;
        // read earlier, it could be missing or belong to a former payment.
        phone.waitFor("请输入短信验证码");
        return phone.type("请输入短信验证码", server.smsOutbox.back().code).tap("确定");
    }
    // Ends on the home screen.
    void saveCard(const Card& card = cards::creditChip) {
        // A card is saved by paying 1.00 with it, so each call also leaves one entry in the ledger
        // and one order among the requests. The counts in the tests below include these.
        enter("1").tap("添加新卡支付");
        typeCard(card).tap("支付 ￥1.00");
        confirmBySms().waitForScreen<PayDetailVC>();
        phone.back().waitForScreen<mainViewController>();
    }
    void askForCode() { phone.type("CVV", "737").tap("获取验证码").waitFor("发送成功"); }
    Phone& submitCode(const QString& code) { return phone.type("验证码", code).tap("本次交易").tap("提 交"); }
    QJsonObject lastOrder() { return server.requests("QuickCardPay.action").last(); }
};

TEST_F(QuickPay, TypedCardPaysIsSavedAndPaysAgain) {
    // In fen, so 200,000 yuan, which leaves room for the 131,072.01 paid below.
    server.account(logins::kLibrary)->maxAmountFen = 200'000'00;
    logIn();
    enter("131072.01").tap("添加新卡支付");
    typeCard().screenshot();
    // The CVV shows as it is typed, and a list without saved cards had nothing to say.
    EXPECT_TRUE(phone.sees("110101********0011") && phone.sees(cards::creditChip.cvv.c_str()));
    phone.back().waitForScreen<UnCardConsumeViewController>();
    EXPECT_FALSE(phone.sees("还没有保存的信用卡"));
    phone.tap("添加新卡支付");
    typeCard();
    // The last tap confirms an empty code box, which must charge nothing.
    phone.tap("支付 ￥131072.01").waitFor("请输入短信验证码").screenshot("code").tap("确定");
    EXPECT_TRUE(server.ledger().empty());
    confirmBySms().waitForScreen<PayDetailVC>();
    // An order with a typed card has 13 fields; the one with a saved card further down has 7.
    EXPECT_EQ(lastOrder().size(), 13);
    EXPECT_EQ(server.ledger().at(0).amountFen, 131'072'01);
    EXPECT_EQ(server.ledger().at(0).pan.toStdString(), cards::creditChip.pan);

    phone.waitFor("131072.01").screenshot("quick").back().waitFor("快捷商户");
    // The quick-payment merchant takes no reader, so none is missing.
    EXPECT_FALSE(phone.sees("未绑定刷卡器"));
    EXPECT_FALSE(phone.sees("终端号"));
    saveCard(cards::creditStripe);
    enter("16.05").waitFor("6225*********").screenshot().tap("招商银行");
    EXPECT_TRUE(phone.waitFor("本次交易").texts().contains(" 招商银行 (尾号8155)"));
    askForCode();
    EXPECT_TRUE(phone.sees("737"));
    phone.type("验证码", server.smsOutbox.back().code)
        .tap("本次交易")
        .screenshot()
        .tap("提 交")
        .waitForScreen<PayDetailVC>();
    EXPECT_EQ(lastOrder().size(), 7);
    EXPECT_EQ(server.ledger().at(2).amountFen, 16'05);
    // Entry 0 is the typed card's payment, entry 1 the 1.00 that saved the other card, and entry 2
    // this one. Equal numbers show that the tapped row's card was charged, not the card saved
    // last.
    EXPECT_EQ(server.ledger().at(2).pan, server.ledger().at(0).pan);
}

TEST_F(QuickPay, RefusedCheckDetoursThroughTheCardholderForm) {
    logIn();
    saveCard();
    // The card stays saved but is no longer certified, so tapping it has to lead to the cardholder
    // form first.
    server.state<CertifiedCards>().entries.clear();
    enter("5")
        .tap("招商银行")
        .waitFor("为了你的资金安全")
        .type("银行预留手机", kMobile)
        .tap("提交")
        .waitFor("实名认证成功")
        .tap("确定");
    askForCode();
    // Leaves and chooses the same card again: certified by now, it goes straight to the code
    // without the form.
    phone.back().waitForScreen<UnCardConsumeViewController>();
    phone.tap("招商银行");
    askForCode();
    submitCode(server.smsOutbox.back().code).waitForScreen<PayDetailVC>();
    EXPECT_EQ(server.ledger().size(), 2);
}

TEST_F(QuickPay, EachCheckConfirmsTheCardThatItsOwnTapChose) {
    logIn();
    saveCard();
    saveCard(cards::creditStripe);
    enter("5").waitFor("中国银行");
    // Slows the server so that the check is still running when the list is probed 100 ms after the
    // tap.
    server.faults.delay = 2s;
    phone.tap("招商银行").wait(100ms);
    // The check holds the list until it ends, so a second card cannot be chosen meanwhile.
    EXPECT_FALSE(phone.canTap("中国银行"));
    // Ten more seconds give any late answer time to arrive and, wrongly, change the card.
    phone.waitFor("招商银行 (尾号8155)").wait(10s);
    EXPECT_FALSE(phone.sees("尾号6209"));

    server.faults.delay = {};
    phone.back().waitForScreen<UnCardConsumeViewController>();
    phone.tap("中国银行").waitFor("中国银行 (尾号6209)");
    EXPECT_FALSE(phone.sees("尾号8155"));
}

TEST_F(QuickPay, MalformedCvvOrCodeIsNotSent) {
    logIn();
    saveCard();
    enter("5").tap("招商银行").type("CVV", "73").tap("获取验证码").waitFor("请输入CVV").tap("确定");
    // The single order is the one from saveCard, so the two-digit CVV was stopped on the phone.
    EXPECT_EQ(server.requests("QuickCardPay.action").size(), 1);
    phone.type("CVV", "000").tap("获取验证码").waitFor("卡片有效期或CVV不符");
    askForCode();
    // A well-formed code that is certain to be wrong: 000, or 111 should 000 be the one that was
    // sent.
    submitCode(server.smsOutbox.back().code == u"000" ? "111" : "000").waitFor("验证码错误");
    phone.type("验证码", "12").tap("提 交").waitFor("请重新输入验证码").tap("确定");
    // One from saveCard and one for the wrong code; the two-digit code added none.
    EXPECT_EQ(server.requests("ValidateCode.action").size(), 2);
    phone.waitFor("再次获取", 60s);
    EXPECT_FALSE(phone.canTap("请输入验证码"));
    EXPECT_EQ(server.ledger().size(), 1);
}

TEST_F(QuickPay, ChargeWithoutAnAnswerSendsTheMerchantToTheBills) {
    logIn();
    // Only the answer to the code's validation is cut off. The charge is already booked by then,
    // so the merchant is sent to the bills and not invited to pay again.
    server.faultyAction = "ValidateCode.action";
    server.faults.disconnect = 1;
    enter("8").tap("添加新卡支付");
    typeCard().tap("支付 ￥8.00");
    confirmBySms().waitFor("请在账单中查询").tap("确定").waitForScreen<mainViewController>();
    EXPECT_EQ(server.ledger().size(), 1);
}

TEST_F(QuickPay, CardNumberIsGroupedLimitedAndChecked) {
    logIn();
    // The space belongs to the grouping: deleting the 5 takes it away as well and leaves 6222.
    enter("8").tap("添加新卡支付").type("银行卡号", "62225").waitFor("6222 5").press(Qt::Key_Backspace);
    EXPECT_TRUE(phone.texts().contains("6222"));
    // A paste is taken whole or not at all. After 6222 the 13 digits would make 17 and are
    // dropped, while the 12 digits make exactly 16 and fit.
    phone.paste("银行卡号", "-5")
        .paste("银行卡号", "1234567890123")
        .paste("银行卡号", "123456789012")
        .waitFor("6222 1234 5678 9012");
    // Leaving the field checks the number once, and the pay button checks it again with a text of
    // its own. Neither may ask the server for the card's type.
    phone.press(Qt::Key_Tab).waitFor("信用卡卡号输入有误").tap("确定");
    phone.tap("支付 ￥8.00").waitFor("请输入正确的信用卡卡号").tap("确定");
    EXPECT_TRUE(server.requests("FindCardType.action").isEmpty());

    // A number pasted as it is written keeps its digits; so does a mobile number.
    phone.type("银行卡号", "").paste("银行卡号", "4111-1111 1111-1111").waitFor("4111 1111 1111 1111");
    phone.type("卡片有效期", "1249").type("卡片CVV", "737").paste("手机号码", "139-0000-0011").tap("支付 ￥8.00");
    phone.waitFor("卡类型识别失败,请联系登录页的400电话").tap("确定").waitForScreen<UnCardConsumeViewController>();
}

TEST_F(QuickPay, NewCardPaysOnlyWithTheNumberThatItWasIssuedWith) {
    logIn();
    enter("8").tap("添加新卡支付");
    typeCard().type("手机号码", "13900000022").tap("支付 ￥8.00").waitFor("银行预留手机号不符").tap("确定");
    // The mismatch is found before any code is texted.
    EXPECT_TRUE(server.smsOutbox.empty());
    phone.type("手机号码", kMobile).tap("支付 ￥8.00");
    confirmBySms().waitForScreen<PayDetailVC>();
}

TEST_F(QuickPay, ServersCallForACodeOutranksItsRefusal) {
    logIn();
    enter("8").tap("添加新卡支付");
    // This answer carries both a failing code and the call for a text message; the code box has to
    // win. The next answer has no such call, so it ends the payment and leads back to the card
    // list.
    server.answerNext("QuickCardPay.action", {{"code", "7"}, {"isUseValidCode", 1}});
    typeCard().tap("支付 ￥8.00").waitFor("请输入短信验证码").tap("取消");
    server.answerNext("QuickCardPay.action", refusal(""));
    phone.tap("支付 ￥8.00").waitFor("交易失败").tap("确定").waitForScreen<UnCardConsumeViewController>();
}

TEST_F(QuickPay, MerchantWhoLeavesAtTheCodeBoxGetsHomeUncharged) {
    logIn();
    enter("8").tap("添加新卡支付");
    // The progress covers the back button; the code box covers only the form. Without a code "确定" keeps the box,
    // "取消" ends it, and the back button leaves with the box up.
    typeCard().tap("支付 ￥8.00");
    EXPECT_FALSE(phone.canTap("返回"));
    phone.waitFor("请输入短信验证码").tap("确定");
    EXPECT_TRUE(phone.sees("请输入短信验证码"));
    EXPECT_FALSE(phone.canTap("卡片CVV"));
    phone.tap("取消").tap("支付 ￥8.00").waitFor("请输入短信验证码");
    phone.back().waitForScreen<UnCardConsumeViewController>();
    // One step to the amount, one more to the home screen.
    phone.back().back().waitForScreen<mainViewController>();
    EXPECT_TRUE(server.ledger().empty());
}

TEST_F(QuickPay, UserWithoutAMerchantPaysUnderAReferralCode) {
    logIn(logins::kNewcomer);
    // With a space in it the code draws the ten-digit message and the form stays. The 123 below is
    // all digits, is answered as unknown, and leads back to the amount.
    enter("8").type("推荐码", "86 1").screenshot("referral").tap("确定").waitFor("邀请码为10位数字").tap("确定").back();
    phone.keys("8")
        .tap("确定")
        .type("推荐码", "123")
        .tap("确定")
        .waitFor("推荐码不存在")
        .waitForScreen<ConsumeViewController>();

    // The demo cards' holder is not this login's legal person.
    server.account(logins::kNewcomer)->legalPerson = cardholder::kName;
    server.account(logins::kNewcomer)->identityNo = cardholder::kIdentityNo;
    phone.back();
    enter("8").type("推荐码", kReferralCode).tap("确定");
    typeCard().tap("支付 ￥8.00");
    confirmBySms().waitForScreen<PayDetailVC>();
    // Without a merchant the order names the referrer in agentNo and leaves customerNo empty.
    EXPECT_EQ(lastOrder()["agentNo"], kReferralCode);
    EXPECT_EQ(lastOrder()["prdtName"], "其他");
    EXPECT_EQ(lastOrder()["customerNo"], "");
}

TEST_F(QuickPay, FailedIdentityFetchFallsBackOnTheCardListsOwn) {
    logIn();
    server.faultyAction = "QueryDetailInfoNew.action";
    server.faults.disconnect = 1;
    phone.tap("快捷支付")
        .waitFor("网络异常")
        .tap("确定")
        .keys("8")
        .tap("确定")
        .tap("添加新卡支付")
        .waitFor("110101********0011");
    // The number shown on the form came with the card list and must not be stored as if the failed
    // fetch had brought it.
    EXPECT_TRUE(UserSettings::standard().text("identityNo").isNull());
}

TEST_F(QuickPay, SavedCardIsDeletedAndARefusedListLeavesNoRows) {
    logIn();
    saveCard();
    saveCard(cards::creditStripe);
    // The body carries two messages; the alert has to show the outer one, not the inner x. It
    // answers one request, so the second deletion below reaches the server's normal handling.
    server.answerNextWithBody("DeleteEposCode.action",
                              R"({"responseData":{"msg":"稍后再删","data":{"code":"1","msg":"x"}}})");
    enter("5").waitFor("中国银行");
    // A pull shows its band for 3 s and asks for nothing.
    const qsizetype lists = server.requests("QueryAllQuickCards.action").size();
    // 3500 ms outlasts the 3 s band, so it must be gone afterwards.
    phone.drag(phone.widget<ui::TableView>(), {{100, 100}, {100, 140}, {100, 200}}).screenshot("pulled").wait(3500ms);
    EXPECT_FALSE(phone.sees("正在加载..."));
    EXPECT_EQ(server.requests("QueryAllQuickCards.action").size(), lists);
    phone.swipeLeft("招商银行").tap("删除").waitFor("稍后再删").tap("确定");
    phone.swipeLeft("招商银行").tap("删除").waitUntil([this] { return !phone.sees("招商银行"); });
    phone.tap("添加新卡支付").waitForScreen<AddBankCardViewController>();
    // Coming back from the form reads the list from the server again, so the deleted card must be
    // missing there too.
    phone.back().wait(1s);
    EXPECT_TRUE(phone.sees("中国银行") && !phone.sees("招商银行"));

    auto& list = *phone.screen<UnCardConsumeViewController>();
    // Puts a row on the screen without saving a card on the server; deleteCards then has to make
    // it disappear.
    list.addBank(InterfaceVO::diction2Bean<NoCardConstanceVO>({{"bankInfo", "BCM"}, {"pan", "12"}}));
    EXPECT_TRUE(phone.sees("交通银行"));
    list.deleteCards();
    phone.waitUntil([this] { return !phone.sees("交通银行"); });

    server.answerNext("QueryAllQuickCards.action", refusal("查询失败"));
    phone.tap("添加新卡支付").waitForScreen<AddBankCardViewController>();
    phone.back().waitFor("查询失败");
    // This card was listed a moment ago; a refused reading must not leave its old row standing.
    EXPECT_FALSE(phone.sees("中国银行"));
}

TEST(BankCodeNames, CodesAreMatchedExactlyAndNullDiffersFromAbsent) {
    const QColor red(205, 87, 70), green(68, 196, 145);
    // An unknown code, which includes a known one in lower case or with a leading space, is shown
    // as it stands with the stock logo. A JSON null still gets that logo and a grey, while an
    // absent value gets neither logo nor colour.
    const struct {
        QJsonValue bankInfo;
        QString name, logo;
        QColor color;
    } cases[] = {
        {"BCM", "交通银行", "BCOM", red},
        {"BCOM", "交通银行", "BCOM", red},
        {"NBCB", "宁波银行", "NBCB", red},
        {"NJCB", "南京银行", "NJCB", red},
        {"ABC", "中国农业银行", "ABC", green},
        {"icbc", "icbc", "UNKNOWNBANK", red},
        {" ICBC", " ICBC", "UNKNOWNBANK", red},
        {"UNKNOWNBANK", "UNKNOWNBANK", "UNKNOWNBANK", red},
        {QJsonValue::Null, {}, "UNKNOWNBANK", QColor(221, 221, 221)},
        {QJsonValue::Undefined, {}, {}, {}},
    };
    for (const auto& [bankInfo, name, logo, color] : cases) {
        const BankLook look = BankCodeNames::lookOf(bankInfo);
        EXPECT_EQ(look.name, name) << bankInfo.toString().toStdString();
        // QString compares a null string equal to an empty one, so the check above cannot tell
        // them apart.
        EXPECT_EQ(look.name.isNull(), name.isNull()) << bankInfo.toString().toStdString();
        EXPECT_EQ(look.logo, logo) << bankInfo.toString().toStdString();
        EXPECT_EQ(look.color, color) << bankInfo.toString().toStdString();
    }
}

using ScreenThatNothingOpens = Journey;

TEST_F(ScreenThatNothingOpens, InvitationCodeNeedsExactlyTenCharacters) {
    // Eleven characters, one too many; the backspace below makes it ten and turns the button on.
    logIn().open(std::make_unique<InvitationCodeViewController>()).type("邀请码:", "12345678901");
    EXPECT_FALSE(phone.screenshot("off").canTap("提  交"));
    phone.press(Qt::Key_Backspace).screenshot().tap("提  交").waitForScreen<AddBankCardViewController>();
}

TEST_F(ScreenThatNothingOpens, MockUpLeadsNowhere) {
    logIn().open(std::make_unique<TestVC>()).screenshot().tap("添加新卡支付").tap("招商银行").wait(1s);
    EXPECT_TRUE(phone.screen<TestVC>());
}

TEST_F(ScreenThatNothingOpens, TopUpTakesAContactsNumberAsItIs) {
    logIn().open(std::make_unique<MobPhoneRechargeViewController>()).screenshot();
    phone.tap("MobPhone-Contacts.png").screenshot().tap("王五").waitFor("139-0000-0011").tap("立即充值");
    phone.waitFor("手机号或金额输入有误！")
        .tap("确定")
        .type("手机号码", "1a3900000011999")
        .type("充值金额", "30")
        .tap("立即充值");
    phone.waitFor("北京移动").screenshot();
    EXPECT_THAT(phone.texts(), testing::IsSupersetOf({QString(kMobile), QString("30 元")}));

    // Back on the entry the sample values return, and an empty amount still goes on.
    phone.back().waitFor("13800138000").waitFor("50").type("充值金额", "").tap("立即充值").waitFor("北京移动");
    EXPECT_EQ(phone.texts().count(" 元"), 2);
    phone.tap("确认").wait(5s).back().waitForScreen<mainViewController>();
}

struct QuickPayLoss : QuickPay, testing::WithParamInterface<Loss> {};

// Deleted on the server, its answer lost: the list read again no longer shows the card, and nothing is deleted twice.
TEST_P(QuickPayLoss, DeletedCardLeavesTheRereadList) {
    logIn();
    saveCard();
    enter("5").waitFor("招商银行");
    phone.swipeLeft("招商银行");
    // Aims the loss at the deletion's request just before the tap that sends it.
    strikeThenTap(GetParam(), server, phone, "DeleteEposCode.action", "删除");
    if (GetParam().isLost) expectTold(GetParam(), phone, "网络连接超时,请以刷新后的列表确认是否已删除", {});
    phone.waitUntilIdle().wait(1s);
    EXPECT_FALSE(phone.sees("招商银行"));
    EXPECT_TRUE(server.state<QuickPayState>().cards.empty());
    // One request in either case: after a lost answer the app rereads the list and does not delete
    // again.
    EXPECT_EQ(server.requests("DeleteEposCode.action").size(), 1);
}

// A new card certified on the server, its answer lost: the card's certification is read, and the payment goes on once.
TEST_P(QuickPayLoss, NewCardIsCertifiedOnceAndPays) {
    logIn();
    enter("1").tap("添加新卡支付");
    typeCard();
    strikeThenTap(GetParam(), server, phone, "AuthenticationVerify.action", "支付 ￥1.00");
    if (GetParam().isLost) expectTold(GetParam(), phone, "网络连接超时,正在查询该卡是否已实名认证", {});
    confirmBySms().waitForScreen<PayDetailVC>();
    EXPECT_EQ(server.ledger().size(), 1);
    EXPECT_EQ(server.state<CertifiedCards>().entries.size(), 1);
    // After a lost answer the second request finds the card already certified, so there are two
    // requests but still one entry.
    EXPECT_EQ(server.requests("AuthenticationVerify.action").size(), GetParam().isLost ? 2 : 1);
}

// Runs both tests above once for each entry of kLosses, with names made by nameOfLoss.
INSTANTIATE_TEST_SUITE_P(Losses, QuickPayLoss, testing::ValuesIn(kLosses), nameOfLoss);

}  // namespace
}  // namespace vantelo
