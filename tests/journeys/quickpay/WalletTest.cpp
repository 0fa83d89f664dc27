/*
 * Drives the app through paying by a wallet's QR code against a sandbox server, from picking the
 * wallet and keying the amount to the result and the bills. The fixture's helpers take the phone
 * as far as the code; a test then lets the customer of the same server pay or fail, or delivers a
 * push by hand, and checks which screen and texts follow and what the requests held. WeChat orders
 * end by a push, while Alipay orders are asked about by a query, so their tests differ in what
 * brings up the result. Codes are checked by decoding the picture, not by comparing pixels.
 */
#include <zbar.h>

#include <QTest>

#include "app/account/AccountInfoVC.h"
#include "app/binding/BCardLinkFailViewController.h"
#include "app/payment/ConsumeViewController.h"
#include "app/quickpay/QrCodeView.h"
#include "app/quickpay/TwoDimensionalCodeVC.h"
#include "app/quickpay/WeixinPayResultVC.h"
#include "app/records/TransactionDetailsVC.h"
#include "app/shell/QRImageExtension.h"
#include "platform/core/Configuration.h"
#include "platform/core/UserSettings.h"
#include "sandbox/server/ServiceMerchants.h"
#include "sandbox/server/WalletCustomer.h"
#include "tests/support/Journey.h"

namespace vantelo {
namespace {

using namespace sandbox;

// Returns the text of the one QR code in the picture, or an empty string where ZBar finds none,
// fails or finds several. Comparing with an expected text therefore also proves that exactly one
// code was readable.
QString scan(const QImage& picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // ZBar takes no stride and assumes a row to be as long as the width, while QImage pads each
    // row to a multiple of four bytes. So the row's length in bytes goes in as the width: a
    // picture 135 pixels wide is scanned as 136. The image only points at grey's pixels, so grey
    // has to outlive the scan.
    zbar::Image image(grey.bytesPerLine(), grey.height(), "Y800", grey.constBits(), grey.sizeInBytes());
    zbar::ImageScanner scanner;
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    return scanner.scan(image) == 1 ? QString::fromStdString(image.symbol_begin()->get_data()) : QString();
}

struct Wallets : Journey {
    // Stops once the amount is confirmed, since what follows differs: the code, an alert about the
    // limit, a refusal or the prompt for a referral code. It starts from a screen that offers
    // 扫码支付, so a test that calls it twice has to go back first.
    Phone& enter(const QString& wallet, const QString& amount) {
        return phone.tap("扫码支付").tap(wallet).wait(1s).keys(amount).tap("确定");
    }
    void showCode(const QString& wallet, const QString& amount) {
        enter(wallet, amount).waitForScreen<TwoDimensionalCodeVC>();
    }

    WalletCustomer& customer = server.state<WalletCustomer>();
};

TEST(QrImage, DecodesToItsTextEvenUnderAnIcon) {
    QImage icon(8, 8, QImage::Format_RGB32);
    icon.fill(Qt::red);
    const QString text = "https://wallet.example/霁榕?a=1&b=2";
    EXPECT_EQ(scan(createQRCodeWithSize(135, text)), text);
    EXPECT_EQ(scan(createQRCodeWithSize(200, text, icon, 24)), text);
    EXPECT_TRUE(createQRCodeWithSize(135, "").isNull());
}

TEST_F(Wallets, WeChatCodeIsPaidAndItsPushOpensTheResult) {
    logIn().tap("扫码支付").screenshot("wallets").tap("取消");
    showCode("微信支付", "16.05");
    EXPECT_THAT(phone.texts(), testing::IsSupersetOf({"支付金额 ", "￥", "16.05"}));
    // WeChat amounts go out with six decimals; the Alipay test below expects two, 12.50 for 12.5.
    EXPECT_EQ(server.requests("WeChatOrder.action").last()["amount"], "16.050000");
    EXPECT_EQ(scan(phone.screenshot().widget<QrCodeView>().grab().toImage()), customer.order->url);

    customer.pay(server);
    phone.waitFor("交易成功")
        .waitFor("￥16.05")
        .screenshot()
        .tap("查看交易详情")
        .waitFor("2026-06-15 10:00:0")
        .waitFor("支付成功")
        .screenshot();
    // The records show what is left of 500000.00: 500000.00 - 16.05 = 499983.95.
    phone.wait(1s).tap("交易记录").waitFor("499983.95").back().back().back().waitForScreen<ConsumeViewController>();
    phone.back().waitFor("微信商户").waitFor("￥16.05").screenshot("service-merchant");
    EXPECT_FALSE(phone.sees("未绑定刷卡器"));
    EXPECT_TRUE(server.requests("ALiPayOrderQuery.action").isEmpty());

    // Opened from the bills, the details offer no way on to the records, unlike when they are
    // reached from the result.
    phone.tap("账单").tap("微信支付").waitForScreen<TransactionDetailsVC>();
    EXPECT_TRUE(phone.sees(server.ledger().back().externalId));
    EXPECT_FALSE(phone.sees("交易记录"));
}

QString nameOf(QSize screen) {
    return QString("%1x%2").arg(screen.width()).arg(screen.height());
}

// The screen's size is set before the application makes its window, and put back after.
struct DetailsOnScreen : testing::WithParamInterface<QSize>, Wallets {
    // Returns a value only so that it can initialise a member, which runs it while the fixture is
    // constructed, ahead of the test's body that opens the first screen.
    static bool use(QSize screen) {
        Configuration::set("screen/width", QString::number(screen.width()));
        Configuration::set("screen/height", QString::number(screen.height()));
        return true;
    }
    ~DetailsOnScreen() override { use(ui::kScreen375x667); }

    const bool isSized = use(GetParam());
};

// A number wraps where its line is full, as any text wraps to the screen's width: so many digits as a line holds
// take one line, one more takes two, and a wallet's 48-digit order number takes no more lines than it needs.
TEST_P(DetailsOnScreen, NumbersBreakWhereTheLineIsFull) {
    const QString digits = QString("1234567890").repeated(10);
    auto details = std::make_unique<TransactionDetailsVC>();
    details->isfromList = true;
    details->navTitle = "微信";
    details->resultDict = {.cash_fee = "1.00", .externalId = digits.first(48), .transaction_id = digits};
    phone.open(std::move(details)).waitForScreen<TransactionDetailsVC>();
    // Compares without the zero-width spaces that a label may hold between its digits, and throws
    // when no label matches, as a reference cannot be null.
    const auto valueShowing = [&](const QString& number) -> ui::Label& {
        for (ui::Label* value : phone.screen()->findChildren<ui::Label*>())
            if (QString(value->text()).remove(QChar(0x200B)) == number) return *value;
        throw Phone::Stuck("no value " + number.toStdString());
    };
    ui::Label& order = valueShowing(digits.first(48));
    const QFontMetrics metrics = order.fontMetrics();
    int perLine = 0;
    while (metrics.horizontalAdvance(digits.first(perLine + 1)) <= order.width()) ++perLine;
    ASSERT_GT(perLine, 24);
    const auto linesOf = [&](const ui::Label& value) { return value.height() / metrics.lineSpacing(); };
    // Rounds up: with 30 digits to a line, (48 + 29) / 30 gives 2 lines, and 61 digits give (61 +
    // 29) / 30 = 3.
    EXPECT_EQ(linesOf(order), (48 + perLine - 1) / perLine);
    EXPECT_EQ(linesOf(order), 2);
    phone.screenshot(nameOf(GetParam()));
    for (const int length : {perLine, perLine + 1, 2 * perLine, 2 * perLine + 1}) {
        SCOPED_TRACE(length);
        auto next = std::make_unique<TransactionDetailsVC>();
        next->isfromList = true;
        next->resultDict = {.externalId = digits.first(length)};
        phone.back().open(std::move(next)).waitForScreen<TransactionDetailsVC>();
        EXPECT_EQ(linesOf(valueShowing(digits.first(length))), (length + perLine - 1) / perLine);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DetailsOnScreen,
                         testing::Values(ui::kScreen320x480, ui::kScreen320x568, ui::kScreen375x667,
                                         ui::kScreen414x736),
                         [](const auto& screen) { return nameOf(screen.param).toStdString(); });

TEST_F(Wallets, DetailsKeepTheRefusedFiguresForTheBills) {
    logIn();
    showCode("微信支付", "16.05");
    customer.pay(server);
    phone.waitFor("交易成功").wait(1s);
    QJsonObject refused = refusal("商户状态异常");
    refused["balance"] = "123.45";
    // The refusal still carries a balance. The details screen reports the refusal yet keeps the
    // figure, so the records show 123.45 and not 500000.00 - 16.05.
    server.answerNext("QueryBasicInfoNew.action", refused);
    phone.tap("查看交易详情").waitFor("商户状态异常").tap("确定").tap("交易记录").waitFor("123.45");
}

TEST_F(Wallets, ResultOverAnyOtherScreenLeadsBackToIt) {
    logIn();
    showCode("微信支付", "7");
    phone.back().waitForScreen<ConsumeViewController>();
    phone.back().waitForScreen<mainViewController>();
    customer.pay(server);
    phone.waitFor("交易成功").waitFor("￥7.00").back().waitForScreen<mainViewController>();
}

TEST_F(Wallets, AlipayIsAskedOncePerAppearance) {
    logIn();
    showCode("支付宝支付", "12.5");
    EXPECT_EQ(server.requests("ALiPayOrder.action").last()["amount"], "12.50");
    phone.wait(1s);
    customer.pay(server);
    // Five minutes on the code screen add no second query, so a payment made after the first one
    // goes unnoticed until the screen appears again. Coming back from the records is such an
    // appearance and leads to the result.
    phone.wait(5min);
    EXPECT_EQ(server.requests("ALiPayOrderQuery.action").size(), 1);
    phone.tap("交易记录").waitFor("￥499987.50").back().waitForScreen<WeixinPayResultVC>();
    phone.waitFor("￥12.50").back().waitForScreen<ConsumeViewController>();
}

TEST_F(Wallets, PaidAlipayOrderIsAnnouncedAfterItsScreenHasGone) {
    logIn();
    server.faultyAction = "ALiPayOrderQuery.action";
    showCode("支付宝支付", "3");
    customer.pay(server);
    // The query sent on coming back takes 2 s, but the code screen is left after 100 ms, so the
    // answer arrives when that screen has gone. The result has to open all the same.
    server.faults.delay = 2s;
    phone.tap("交易记录").waitFor("账单").back().wait(100ms).back().waitForScreen<WeixinPayResultVC>();
}

TEST_F(Wallets, FailedPushShowsTheFailureAndStrayPushesNothing) {
    logIn();
    showCode("微信支付", "9");
    const QJsonObject loggedOut{{"alert", QJsonObject{{"responseData", QJsonObject{{"data", refusal("", "n")}}}}}};
    // One push holds a refusal with the code "n", the other a text where an object belongs;
    // neither may move the phone off the code.
    for (const QJsonObject& stray : {QJsonObject{{"aps", loggedOut}}, QJsonObject{{"aps", "hello"}}})
        world.push.deliver(SandboxPush::kChannelId, stray);
    EXPECT_TRUE(phone.wait(1s).screen<TwoDimensionalCodeVC>());

    customer.failToPay(server);
    phone.waitFor("交易失败").screenshot("failed");
    EXPECT_FALSE(phone.sees("9.00"));
    // Nor an empty line where it would stand.
    const QList<QLabel*> labels = phone.screen()->findChildren<QLabel*>();
    EXPECT_TRUE(
        std::ranges::none_of(labels, [](const QLabel* line) { return line->isVisible() && line->text().isEmpty(); }));
    EXPECT_TRUE(server.ledger().empty());
}

TEST_F(Wallets, PushWhoseCodeIsNoTextIsAFailure) {
    logIn();
    showCode("微信支付", "9");
    // The code is a JSON false instead of a text, while the other fields are those of a paid
    // order. They must not turn it into a success, nor may their amount be shown.
    const QJsonObject data{{"code", false}, {"trade_type", "NATIVE"}, {"cash_fee", "9.00"}, {"externalId", "E1"}};
    const QJsonObject alert{{"responseData", QJsonObject{{"data", data}}}};
    world.push.deliver(SandboxPush::kChannelId, {{"aps", QJsonObject{{"alert", alert}}}});
    phone.waitFor("交易失败");
    EXPECT_FALSE(phone.sees("交易成功") || phone.sees("￥9.00"));
}

TEST_F(Wallets, LongPressSavesTheCodeOnce) {
    logIn();
    showCode("微信支付", "9");
    QrCodeView& code = phone.widget<QrCodeView>();
    phone.tap(code).wait(2s);
    EXPECT_TRUE(world.album.photos.isEmpty());
    // Pressed and not released: the long press counts while the finger is still down, and holding
    // on for 5 s more must not save a second picture.
    QTest::mousePress(&code, Qt::LeftButton);
    phone.waitFor("已存入手机相册").wait(5s);
    ASSERT_EQ(world.album.photos.size(), 1);
    EXPECT_EQ(scan(world.album.photos[0]), customer.order->url);
}

TEST_F(Wallets, OnlyAVerifiedReferralCodeIsSent) {
    logIn(logins::kNewcomer);
    enter("微信支付", "9").type("推荐码", "111").tap("确定").waitFor("推荐码不存在");
    phone.waitUntilIdle().tap("确定").type("推荐码", "222").tap("取消");
    EXPECT_TRUE(server.requests("WeChatOrder.action").isEmpty());

    // Without a stored channel the app warns about notifications but still orders, and leaves the
    // key out instead of sending it empty.
    UserSettings::standard().remove("channelId");
    phone.tap("确定")
        .type("推荐码", kReferralCode)
        .tap("确定")
        .waitFor("您禁用霁榕的通知")
        .waitForScreen<TwoDimensionalCodeVC>();
    const QJsonObject order = server.requests("WeChatOrder.action").last();
    EXPECT_EQ(order["agentNo"], kReferralCode);
    EXPECT_FALSE(order.contains("channelId"));
}

TEST_F(Wallets, RefusedReferralCodeStaysOutOfTheOrderOfTheWalletsOwnMerchant) {
    logIn(logins::kNewcomer);
    enter("微信支付", "9").type("推荐码", "111").tap("确定").waitFor("推荐码不存在");
    // Opened meanwhile, and listed when the amount screen comes into view again.
    server.account(logins::kNewcomer)->merchants << Merchant{"微信商户", "8730000005"};
    phone.waitUntilIdle().open(std::make_unique<BCardLinkFailViewController>()).back().wait(1s);
    phone.keys("9").tap("确定").waitForScreen<TwoDimensionalCodeVC>();
    const QJsonObject order = server.requests("WeChatOrder.action").last();
    // The refused 111 must not linger as the agent: the key is sent empty, and the order goes to
    // the merchant just opened.
    EXPECT_EQ(order["agentNo"], "");
    EXPECT_EQ(order["weChatCustomerNo"], "8730000005");
}

TEST_F(Wallets, RefusedFirstOrderLeavesHomeOnAMerchantOfItsList) {
    logIn();
    server.answerNext("WeChatOrder.action", refusal("商户未开通"));
    enter("微信支付", "9").waitFor("商户未开通").tap("确定").back().waitForScreen<mainViewController>();
    phone.wait(1s);
    // A paid order leaves home on 微信商户, as the first journey shows. After a refused one that name
    // must not stay selected, at home or on the account screen.
    EXPECT_TRUE(phone.sees("青禾便利店"));
    EXPECT_FALSE(phone.sees("微信商户"));
    phone.tap("账户").waitFor("青禾便利店").waitForScreen<AccountInfoVC>();
}

TEST_F(Wallets, LimitsHoldAndBaiduSendsNoOrder) {
    logIn();
    // One fen above the limit. The alert leaves the amount screen open, hence the step back before
    // the next wallet is chosen.
    enter("微信支付", "100000.01").waitFor("单笔消费金额最高100000.00元，请重新输金额。").tap("确定").back();
    EXPECT_TRUE(enter("百度支付", "5").wait(1s).screen<ConsumeViewController>());
    EXPECT_FALSE(customer.order);
}

}  // namespace
}  // namespace vantelo
