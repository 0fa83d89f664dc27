/*
 * Takes card payments above the limit up to the real-name gate and checks each way on from there:
 * passing the form, certifying the card beforehand, giving up, or a lookup that fails or is slow.
 * The parameterised tests run once for each reader family, while those on Gate log in with one
 * particular reader. A payment looks up the card type and the holder's certification before the
 * transaction is sent, so the tests count the server's requests to see how far it got.
 */
#include "app/account/CertificationReadVC.h"
#include "app/payment/ConsumeViewController.h"
#include "sandbox/server/CertifiedCards.h"
#include "tests/journeys/records/RecordsJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;

constexpr char kAboveLimit[] = "50000.01";
constexpr char kOffer[] = "您的卡片未实名认证";

// From the home screen until the card is read. Only a library reader asks for the PIN before the gate.
void presentAboveLimit(Phone& phone, CardReader& reader, const Card& card) {
    // Has to start on the home screen, which is why each caller that pays again first backs out.
    Cashier(phone, reader).enterAmount(kAboveLimit).reachReader().present(card);
    if (reader.serial() != serials::kLibrary) return;
    phone.waitUntil([&] { return reader.isWaitingForPin(); });
    reader.enterPin(card.pin);
}

// Needs the form open and empty. The code is asked for last, since the form sends none before the
// other fields are filled in, and it is read only after the success message, when the outbox
// surely holds it.
void passForm(Phone& phone, AppServer& server) {
    phone.type("姓名", cardholder::kName).type("身份证号", cardholder::kIdentityNo);
    phone.type("卡片有效期", "1249").type("卡片CVV", "737").type("银行预留手机", "13900000011").tap("短信验证码");
    phone.waitFor("发送成功").type("请输入短信验证码", server.smsOutbox.back().code).tap("提交");
    phone.waitFor("实名认证成功").tap("确定");
}

VANTELO_ON_EACH_FAMILY(RealNameGate);

TEST_P(RealNameGate, CardPaysAboveTheLimitOnceItsHolderHasPassedTheForm) {
    logInWith(GetParam());
    presentAboveLimit(phone, reader, cards::creditChip);
    phone.waitFor(kOffer).screenshot("gate").tap("现在就去");
    // The kind is compared through QString, so by its text; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(phone.sees("银行卡号"), GetParam().kind != QString("orvek"));
    if (GetParam().kind == QString("orvek")) phone.screenshot("library");
    passForm(phone, server);
    cashier.enterPin("123456").sign();
    phone.tap("提交").waitFor("签购单").back();

    // From now on it passes the gate by itself.
    cashier.pay(kAboveLimit, cards::creditChip);
    phone.waitFor("签购单");
    // The ledger counts in fen: two payments of 50000.01 make 10000002. The type lookup runs for
    // each payment, even once the card is certified.
    EXPECT_EQ(server.ledger().takenToday(GetParam().login), 2 * 50'000'01);
    EXPECT_EQ(server.requests("FindCardType.action").size(), 2);
}

TEST_P(RealNameGate, CardIsCertifiedAheadAfterBindingAReaderOnTheWay) {
    // Changed before the login, so the merchant already comes in with it.
    server.account(GetParam().login)->merchants[0].posSn = "";
    logInWith(GetParam());
    phone.tap("实名认证").tap("添加银行卡").tap("刷卡认证").tap(GetParam().model);
    // For this one family, choosing the model is enough and no serial is picked.
    if (GetParam().kind != QString("zezov")) phone.tap(GetParam().serial);
    phone.waitFor("绑定成功").waitForScreen<CertificationReadVC>();

    // Back skips the connect screen, and the second time the reader is ready.
    for (const bool goesBack : {true, false}) {
        phone.tap("刷卡认证").waitUntil([this] { return !phone.screen<CertificationReadVC>(); });
        cashier.reachReader();
        if (goesBack) phone.back().wait(1s).waitForScreen<CertificationReadVC>();
    }
    phone.wait(1s);
    cashier.present(cards::creditChip).enterPin("123456", "请填写银行卡信息");
    phone.tap("填写银行卡信息");
    passForm(phone, server);
    phone.waitFor("审核通过");
    EXPECT_TRUE(server.state<CertifiedCards>().contains(GetParam().login, cards::creditChip));
    // The card and PIN were read for the certificate alone, so no inquiry may reach the server.
    EXPECT_TRUE(server.requests("BalanceInquiry.action").isEmpty());
}

using Gate = RecordsJourney;

TEST_F(Gate, GivingUpChargesNothingAndReleasesTheCard) {
    auto& reader = logInWith<LibraryReader>(kLibraryReader);
    // Checks that giving up led quietly back to the amount screen, then leaves it so that the next
    // round starts from home.
    const auto leaveAmountScreen = [&] {
        phone.wait(2s).waitForScreen<ConsumeViewController>();
        EXPECT_FALSE(phone.sees("失败"));
        phone.back();
    };
    presentAboveLimit(phone, reader, cards::debitChip);
    phone.tap("现在就去").back();
    leaveAmountScreen();
    // A chip card waits for the issuer's answer, so giving up has to decline it rather than leave
    // the reader hanging.
    EXPECT_EQ(reader.issuerAnswer(), LibraryReader::IssuerAnswer::Decline);

    presentAboveLimit(phone, reader, cards::debitStripe);
    phone.tap("现在就去").back();
    leaveAmountScreen();

    presentAboveLimit(phone, reader, cards::debitChip);
    phone.tap("稍后再去");
    leaveAmountScreen();

    Card foreign = cards::debitStripe;
    foreign.pan = "6200000000000005";
    presentAboveLimit(phone, reader, foreign);
    phone.waitFor("卡类型识别失败,请联系登录页的400电话").tap("确定");
    leaveAmountScreen();

    // The gate itself sends this action, so the prepared answer is used up before any form is
    // opened.
    server.answerNextWithBody("AuthenticationVerify.action", "");
    presentAboveLimit(phone, reader, cards::debitStripe);
    phone.waitFor("网络异常，请稍后再试！").tap("确定").back();
    leaveAmountScreen();
    EXPECT_TRUE(server.requests("DoTrans.action").isEmpty());
}

TEST_F(Gate, ZezovTakesNoSecondCardWhileTheFirstIsLookedUp) {
    CardReader& reader = logInWith(kZezovReader);
    // Certified beforehand, so the lookup is the only thing that holds the payment up.
    server.state<CertifiedCards>().certify(logins::kZezov, cards::debitStripe);
    server.faultyAction = "FindCardType.action";
    server.faults.delay = 15s;
    presentAboveLimit(phone, reader, cards::debitStripe);
    // Ten of the fifteen seconds: the lookup is still under way, and the reader must not ask for
    // another card.
    phone.wait(10s);
    EXPECT_FALSE(reader.isWaitingForCard());
    Cashier(phone, reader).enterPin("123456").sign();
    phone.tap("提交").waitFor("签购单");
    EXPECT_EQ(server.ledger().at(0).pan.toStdString(), cards::debitStripe.pan);
}

}  // namespace
}  // namespace vantelo
