/*
 * Drives the real-name form through the sandbox phone and server, from typed fields to the
 * verification request. Each test opens the form for one card and one reader kind, then works
 * through the alerts that hold it back. The name comes out through onVerified into verifiedName.
 * The reader kind also picks the form, as "epos" turns on the quick variant.
 */
#include "app/payment/WriteCardInfomationVC.h"
#include "sandbox/server/CertifiedCards.h"
#include "tests/support/Journey.h"

namespace vantelo {
namespace {

using namespace sandbox;

constexpr char kMobile[] = "13900000011";

struct RealNameForm : Journey {
    void open(const Card& card, const QString& readerKind) {
        auto form = std::make_unique<WriteCardInfomationVC>();
        form->card = {card.pan.c_str(), readerKind, card.bankName.c_str(), card.isCredit};
        form->isFromQuick = readerKind == u"epos";
        form->onVerified = [this](const QString& name) { verifiedName = name; };
        logIn().open(std::move(form));
    }
    // Closes the alert as well, so the chain can go on typing into the form behind it.
    Phone& expectAlert(const QString& text) { return phone.waitFor(text).tap("确定"); }

    // Null until the form calls onVerified, which lets a test tell that the call has not come yet.
    QString verifiedName;
};

TEST_F(RealNameForm, CreditCardNeedsEveryFieldAndTheCodeThatWasSent) {
    open(cards::creditChip, "aldun");
    EXPECT_TRUE(phone.screenshot("empty").sees("6225********8155"));
    phone.type("银行预留手机", "1390000001");
    EXPECT_FALSE(phone.canTap("短信验证码"));
    // The pasted 1 completes the ten digits to 13900000011. The 9 would be a twelfth digit and has
    // to be dropped, or the message would not go to kMobile.
    phone.paste("银行预留手机", "1").paste("银行预留手机", "9").screenshot("code-ready").tap("短信验证码");
    phone.tap("确定").type("身份证号", "1101").press(Qt::Key_Return);
    expectAlert("身份证号有误，请重新输入").type("身份证号", cardholder::kIdentityNo).type("姓名", cardholder::kName);
    phone.type("卡片有效期", "1249").tap("短信验证码");
    expectAlert("请输入持卡人卡片的CVV").type("卡片CVV", "73").press(Qt::Key_Return);
    expectAlert("CVV输入有误，请重新输入").tap("短信验证码").waitFor("发送成功");
    ASSERT_EQ(server.smsOutbox.size(), 1);
    EXPECT_EQ(server.smsOutbox[0].to, kMobile);

    phone.type("请输入短信验证码", "00000");
    EXPECT_FALSE(phone.canTap("提交"));
    // The sixth digit enables the button, but the CVV still holds 73 until the 7 pasted next makes
    // it 737.
    phone.paste("请输入短信验证码", "0").tap("提交");
    expectAlert("请重新输入持卡人卡片的CVV").paste("卡片CVV", "7").tap("提交");
    expectAlert("验证码错误").type("请输入短信验证码", server.smsOutbox[0].code).screenshot().tap("提交");
    phone.waitFor("实名认证成功");
    EXPECT_TRUE(verifiedName.isNull());
    phone.tap("确定");
    EXPECT_EQ(verifiedName, cardholder::kName);
    // Typed as 1249, sent with its halves swapped.
    EXPECT_EQ(server.requests("AuthenticationVerify.action").last()["validDate"], "4912");
}

TEST_F(RealNameForm, CountdownRunsEvenWhenTheRequestFailsAndEditingDoesNotShortenIt) {
    open(cards::debitStripe, "zezov");
    EXPECT_FALSE(phone.sees("卡片CVV"));
    phone.type("姓名", cardholder::kName).type("身份证号", cardholder::kIdentityNo).type("银行预留手机", kMobile);
    server.faults.disconnect = 1;
    phone.tap("短信验证码");
    expectAlert("当前网络异常，请稍后重试！").type("银行预留手机", kMobile);
    EXPECT_FALSE(phone.canTap(" 60 秒 "));
    phone.wait(60s);
    EXPECT_TRUE(phone.canTap("再次获取"));
    phone.tap("清除");
    EXPECT_FALSE(phone.canTap("再次获取"));
}

TEST_F(RealNameForm, QuickPaymentVouchesWithTheMerchantsOwnIdentity) {
    open(cards::creditStripe, "epos");
    phone.waitFor("110101********0011").paste("银行预留手机", kMobile);
    // The number alone is not enough here: the button can be tapped only after Return.
    EXPECT_FALSE(phone.canTap("提交"));
    phone.press(Qt::Key_Return).screenshot("quick").tap("提交");
    expectAlert("实名认证成功");
    EXPECT_EQ(verifiedName, cardholder::kName);
    const QJsonObject sent = server.requests("AuthenticationVerify.action").last();
    // A key left out of the request fails too, as an undefined QJsonValue equals no string.
    for (const char* key : {"validCode", "validDate", "cvv"}) EXPECT_EQ(sent[key], "") << key;
}

}  // namespace
}  // namespace vantelo
