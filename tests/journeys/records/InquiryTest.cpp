/*
 * Drives balance inquiries from the home screen through card and PIN to the result, against a
 * sandbox reader, cards and server. The parameterised tests take the reader model from GetParam()
 * and also lose the reader's answers or drop its link; the later ones fix one model or open a
 * single screen directly. Both helpers begin with a tap on the home screen, so a test must lead
 * the phone back there before it calls them again. What the phone shows is checked together with
 * what the server was sent and what state the reader is in.
 */
#include "app/payment/BCardEnterViewController.h"
#include "app/payment/CheckAmountViewController.h"
#include "app/shell/Unity.h"
#include "sandbox/readers/aldun/AldunReader.h"
#include "sandbox/readers/zezov/ZezovReader.h"
#include "tests/journeys/records/RecordsJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;
using IssuerAnswer = LibraryReader::IssuerAnswer;

constexpr char kInquiryAction[] = "BalanceInquiry.action";
// The balance of an account nothing has been charged to. Tests that pay first compare with a
// figure of their own.
constexpr char kBalance[] = "查询成功,您的账户当前可用余额为999999.99元";

// Stops before any card is presented, so that a caller can first set a fault or choose how the
// card is read.
void startInquiry(Phone& phone, CardReader& reader) {
    phone.tap("余额查询");
    Cashier(phone, reader).reachReader();
}

// Returns once the result heading shows, which a refusal reaches as well as a balance, so the
// caller has to check which of the two it got.
void inquire(Phone& phone, CardReader& reader, const Card& card, const std::string& pin) {
    startInquiry(phone, reader);
    Cashier(phone, reader).present(card).enterPin(pin, "查询结果");
}

VANTELO_ON_EACH_FAMILY(Inquiry);

TEST_P(Inquiry, TellsTheBalanceOfChipAndStripeAndRefusesAWrongPin) {
    logInWith(GetParam());
    const std::pair<const Card&, const char*> cases[] = {
        {cards::debitChip, "051"}, {cards::debitStripe, "021"}, {cards::creditStripe, "022"}};
    for (const auto& [card, entryMode] : cases) {
        inquire(phone, reader, card, card.pin);
        EXPECT_TRUE(phone.screenshot().sees(kBalance)) << phone.texts().join('|').toStdString();
        const QJsonObject sent = server.requests(kInquiryAction).last();
        // The exact count makes a field added to or dropped from the request fail here, even one
        // not checked by name.
        EXPECT_EQ(sent.size(), 13);
        EXPECT_EQ(sent["psamId"], entryMode);
        EXPECT_EQ(sent["expiredDate"], GetParam().kind == QString("orvek") ? "" : "4912");
        // A failure message that came late, on top of a good result, would be missed without this
        // wait.
        phone.wait(2s);
        EXPECT_FALSE(phone.sees("失败"));
        phone.tap("返回").waitForScreen<mainViewController>();
    }
    inquire(phone, reader, cards::debitStripe, "000000");
    EXPECT_TRUE(phone.screenshot("refused").sees("密码错误"));
}

// The reader's answer to the card read is lost on the line. The read is called off in its time, and the next one works:
// on the same screen, or, where the cancel leads home, on a new one.
TEST_P(Inquiry, ReadWhoseAnswerIsLostIsCalledOffAndTheNextReadWorks) {
    logInWith(GetParam());
    // The loss is set only once the reader has been reached; set earlier, it would be used up by
    // the answers that come before the card's.
    startInquiry(phone, reader);
    // A ZEZOV reader repeats its answer three times until it is acknowledged.
    reader.faults.lose = GetParam().kind == QString("zezov") ? 4 : 1;
    reader.swipe(cards::debitStripe);
    phone.waitFor("读卡失败，请重试", 4min);
    // The wait lets a cancel that leads home get there before the screen is looked at.
    if (phone.wait(2s).screen<mainViewController>()) startInquiry(phone, reader);
    Cashier(phone, reader).present(cards::debitStripe).enterPin(cards::debitStripe.pin, "查询结果");
    EXPECT_TRUE(phone.sees(kBalance));
}

// The answer to the cancel that gives the read up is lost too: once, or with every other answer for ten minutes.
TEST_P(Inquiry, CancelWhoseAnswerIsLostIsFollowedByARead) {
    logInWith(GetParam());
    // A ZEZOV reader repeats each answer three times until it is acknowledged.
    const int once = GetParam().kind == QString("zezov") ? 8 : 2;
    // Two answers are to be lost, the card's and the cancel's: 2 × 1, or 2 × 4 where each is sent
    // once and repeated three times. The million is simply more than can be used up in the ten
    // minutes.
    for (const int losses : {once, 1'000'000}) {
        startInquiry(phone, reader);
        reader.faults.lose = losses;
        reader.swipe(cards::debitStripe);
        EXPECT_GT(phone.timesShown("读卡失败", 10min), 0);
        reader.faults = {};
        if (phone.screen<mainViewController>()) startInquiry(phone, reader);
        // A screen that stayed open starts its next read by itself, so the card is held back until
        // the reader waits for one.
        phone.waitUntil([this] { return reader.isWaitingForCard(); }, "a read", 3min);
        Cashier(phone, reader).present(cards::debitStripe).enterPin(cards::debitStripe.pin, "查询结果");
        EXPECT_TRUE(phone.sees(kBalance));
        phone.tap("返回").waitForScreen<mainViewController>();
    }
}

// The reader's link drops in place of its answer to the card. The merchant is led back where the reader is connected
// anew: home, whose next inquiry does, or the connect screen, which does so at once and reads the card again.
TEST_P(Inquiry, ReaderWhoseLinkDropsIsConnectedAnewAndTheBalanceTold) {
    logInWith(GetParam());
    startInquiry(phone, reader);
    reader.faults.disconnect = 1;
    reader.swipe(cards::debitStripe);
    phone.wait(5s);
    // The drop took the reader away; it has to be present again before a new connection can
    // succeed.
    reader.setPresent(true);
    if (phone.screen<mainViewController>()) startInquiry(phone, reader);
    Cashier(phone, reader).present(cards::debitStripe).enterPin(cards::debitStripe.pin, "查询结果");
    EXPECT_TRUE(phone.sees(kBalance));
}

using LibraryInquiry = RecordsJourney;

TEST_F(LibraryInquiry, AfterAPaymentTheChipSignsNoAmountAndHearsEachVerdict) {
    auto& reader = logInWith<LibraryReader>(kLibraryReader);
    Cashier(phone, reader).pay("4999.99", cards::debitChip);
    phone.waitFor("签购单").back();

    inquire(phone, reader, cards::debitChip, "123456");
    EXPECT_TRUE(phone.wait(1s).sees("可用余额为995000.00元"));
    // An amount carried over from the payment would show here as 499999 fen.
    EXPECT_EQ(reader.debitedFen(), 0);
    EXPECT_EQ(reader.issuerAnswer(), IssuerAnswer::Approve);

    inquire(phone.tap("返回"), reader, cards::debitChip, "000000");
    phone.wait(1s);
    EXPECT_EQ(reader.issuerAnswer(), IssuerAnswer::Decline);

    // An empty object holds neither a balance nor a reason for refusal, so the phone reports a
    // network failure.
    server.answerNextWithBody(kInquiryAction, "{}");
    inquire(phone.tap("返回"), reader, cards::debitChip, "123456");
    EXPECT_TRUE(phone.wait(1s).sees("当前网络异常，请稍后重试！"));
    EXPECT_EQ(reader.issuerAnswer(), IssuerAnswer::Decline);
    // The one entry is the payment; the three inquiries add none.
    EXPECT_EQ(server.ledger().size(), 1);
}

TEST_F(LibraryInquiry, EachChargeComesOffTheBalanceOrTheCreditLimit) {
    auto& reader = logInWith<LibraryReader>(kLibraryReader);
    // All of a card's charges are made before its one inquiry: 999999.99 - 100 - 0.51 = 999899.48,
    // and 999999.99 - 300 = 999699.99.
    const struct {
        const Card& card;
        std::vector<const char*> charges;
        const char* left;
    } cases[] = {{cards::debitStripe, {"100", "0.51"}, "999899.48"}, {cards::creditStripe, {"300"}, "999699.99"}};
    for (const auto& [card, charges, left] : cases) {
        for (const char* amount : charges) {
            Cashier(phone, reader).pay(amount, card);
            phone.waitFor("签购单").back();
        }
        inquire(phone, reader, card, card.pin);
        EXPECT_TRUE(phone.sees(QString("可用余额为%1元").arg(left))) << phone.texts().join('|').toStdString();
        phone.tap("返回").waitForScreen<mainViewController>();
    }
}

TEST_F(LibraryInquiry, CancelAndBackLeadHomeEvenWhenTheReaderIsSilent) {
    auto& reader = logInWith<LibraryReader>(kLibraryReader);
    startInquiry(phone, reader);
    phone.screenshot();
    reader.pressCancel();
    phone.waitFor("交易取消").waitForScreen<mainViewController>();

    startInquiry(phone, reader);
    phone.back().wait(1s);
    EXPECT_FALSE(reader.isWaitingForCard());

    startInquiry(phone, reader);
    reader.faults.silent = true;
    // The screen is checked at once, with no wait, so going back must not depend on an answer from
    // the reader.
    EXPECT_TRUE(phone.back().screen<mainViewController>());
    EXPECT_TRUE(server.requests(kInquiryAction).isEmpty());
}

TEST_F(LibraryInquiry, WithoutASerialTheScreenOnlyLeadsHome) {
    logIn().open(Unity::getXibViewController("BCardEnterViewController")).waitFor("请插卡或刷卡");
    EXPECT_TRUE(phone.back().screen<mainViewController>());
}

using InquiryResult = RecordsJourney;

TEST_F(InquiryResult, LongReasonIsCutAfterTwoLinesAboveTheButton) {
    auto result = std::make_unique<CheckAmountViewController>();
    result->code = "1";
    // Fifteen characters six times over make 90, far more than the 40 allowed below.
    result->failReason = QString("发卡行暂不支持此卡的余额查询，").repeated(6);
    logIn().open(std::move(result)).screenshot("long-reason");
    // Matched by its opening words, since the label no longer holds the whole reason.
    const QStringList shown = phone.texts().filter(u"发卡行暂不支持");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith(u'…')) << shown[0].toStdString();
    EXPECT_LT(shown[0].size(), 40);
    EXPECT_TRUE(phone.canTap("返回"));
}

using CardReadScreen = RecordsJourney;

struct CardWatch : BCardEnterDelegate {
    int checks = 0;
    void checkCard() override { ++checks; }
};

TEST_F(CardReadScreen, SpareActionsOpenTheirScreensAndLeaveNothingBehind) {
    auto opened = Unity::getXibViewController<BCardEnterViewController>("BCardEnterViewController");
    // Taken before the move, which leaves the pointer empty; it is good for as long as the phone
    // keeps the screen.
    BCardEnterViewController& read = *opened;
    logIn().open(std::move(opened)).waitFor("请插卡或刷卡");

    read.check_Card();
    {
        CardWatch watch;
        read.delegate = &watch;
        read.check_Card();
        EXPECT_EQ(watch.checks, 1);
    }
    // The watch is destroyed by now, so the screen must not reach it through the delegate it was
    // given.
    read.check_Card();

    read.creatReadCardHub();
    EXPECT_TRUE(phone.sees("正在读卡...."));
    read.toNextViewController();
    phone.waitFor("输入密码");
    EXPECT_FALSE(phone.sees("正在读卡...."));
    phone.keys("123456").tap("确定").waitForScreen<BCardEnterViewController>();
    // Confirming a PIN on a screen opened this way only leads back; no inquiry is sent.
    EXPECT_TRUE(server.requests(kInquiryAction).isEmpty());

    read.successed();
    // Going back from the PIN uncovers a signature screen, where nothing is signed yet and so
    // nothing can be signed again or submitted.
    phone.waitFor("输入密码").back().waitFor("签名").screenshot("empty");
    EXPECT_FALSE(phone.canTap("重签") || phone.canTap("提交"));
    phone.back().waitForScreen<BCardEnterViewController>();
    EXPECT_TRUE(phone.back().screen<mainViewController>());
}

using PhonePinInquiry = RecordsJourney;

TEST_F(PhonePinInquiry, ZezovMustBeTheMerchantsAndThePinScreenLeadsBackToANewRead) {
    auto& reader = logInWith<ZezovReader>(kZezovReader);
    // Differs from the serial bound to the merchant, so the inquiry is refused before any card is
    // asked for.
    reader.setSerial("20150000000077");
    phone.tap("余额查询").waitFor("当前ZEZOV与商户绑定的ZEZOV不匹配!").tap("确定");
    reader.setSerial(serials::kZezov);
    startInquiry(phone, reader);
    reader.insert(cards::creditChip);
    phone.waitFor("输入密码").keys("123").screenshot();
    // The digits, the keypad and the confirm button are all the screen has.
    EXPECT_FALSE(phone.sees("请持卡人输入银行卡密码"));
    phone.back();

    Cashier(phone, reader).present(cards::debitStripe).enterPin("123456", kBalance);
    // The stripe's entry mode shows that the second card was sent, and nothing kept from the chip
    // read given up at the PIN.
    EXPECT_EQ(server.requests(kInquiryAction).last()["psamId"], "021");
}

TEST_F(PhonePinInquiry, HomeScreenCallsOffTheReadThatAnAldunReaderWasLeftWith) {
    auto& reader = logInWith<AldunReader>(kAldunReader);
    startInquiry(phone, reader);
    EXPECT_EQ(reader.amount(), "0");
    phone.back().waitForScreen<mainViewController>();
    constexpr std::uint16_t kCardRead = 0x02A0;
    constexpr std::uint8_t kWaitingForCard = 0x80;
    // Arrives after the card screen has closed, so the read has to be ended from the home screen.
    reader.answer(kCardRead, kWaitingForCard);
    phone.waitUntil([&] { return !reader.isWaitingForCard(); }, "the read to end", 10s);
}

}  // namespace
}  // namespace vantelo
