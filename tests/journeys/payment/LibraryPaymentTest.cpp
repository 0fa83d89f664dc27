/*
 * Drives whole card payments through the app's screens, with a simulated library reader and server
 * at either end, and checks that both ends and the slip tell the same story. A test starts logged
 * in on the home screen, takes an amount, card, PIN and signature through the cashier, and ends on
 * the slip, at a told failure or back home. The reader's and the server's request lists are the
 * evidence: they grow for the length of a test, so later steps compare with earlier counts. Faults
 * are set just before the exchange they are to hit, since the next answer takes them.
 */
#include "app/login/LoginViewController.h"
#include "app/payment/TevoFailViewController.h"
#include "app/records/MapViewController.h"
#include "app/records/SignatureView.h"
#include "app/records/TevoStatusViewController.h"
#include "platform/core/Configuration.h"
#include "sandbox/readers/library/LibraryReader.h"
#include "tests/journeys/payment/PaymentJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;
using Answer = LibraryReader::IssuerAnswer;

// Shown when a payment's request went out and no usable answer came back. Many tests check that it
// is absent, so a change of the app's wording must be made here too, or those checks would pass
// without proving anything.
constexpr char kAskTheBills[] = "网络连接超时,请在账单中查询此笔交易是否成功";

struct LibraryPayment : PaymentJourney<LibraryReader, logins::kLibrary, serials::kLibrary> {
    // Chip payments send several debit requests, and the one that carries the issuer's answer is
    // told by its first byte, 0x01. A swiped card adds none. Every debit request needs a body, as
    // at(0) reads it.
    int issuerAnswers() const {
        return std::ranges::count_if(reader.requests(LibraryReader::kDebit),
                                     [](const auto& request) { return request.body.at(0) == 0x01; });
    }
    // Counts from the start of the test, so loops take the number first and expect one more.
    std::size_t cancels() const { return reader.requests(LibraryReader::kCancel).size(); }

    // Ties the delay to the payment's own action, and it holds for later payments too until it is
    // set again.
    void delayReplies(Duration delay) {
        server.faultyAction = "DoTrans.action";
        server.faults.delay = delay;
    }
    // Waits for one more request than there is at the call. It must therefore be called before the
    // upload starts, in the pause after 提交; called later, it would wait for a second request that
    // never comes.
    void awaitRequest() {
        const qsizetype before = transactions().size();
        phone.waitUntil([&] { return transactions().size() > before; }, "the request");
    }
};

TEST_F(LibraryPayment, ReaderRequestLedgerAndSlipAgreeToTheFen) {
    // Made before the first tap so that the search for card data at the end covers the log of the
    // whole payment.
    const LogCapture log;
    phone.tap("刷卡").keys("49999.99").wait(1s).screenshot().tap("请刷卡");
    phone.waitFor("0.60%").tap("确定").waitFor("请选择已绑定的设备").tap("确定").screenshot("library");
    phone.tap(serials::kLibrary);
    cashier.awaitReader();
    phone.wait(600ms).screenshot();
    cashier.present(cards::debitChip).enterPin("123456").sign();
    // Taken while the signature screen is still there, to be compared with the image on the slip.
    const QImage drawn = QImage::fromData(phone.widget<MyView>().png());
    phone.screenshot().tap("提交").screenshot("ready");
    awaitRequest();
    phone.screenshot();
    // The digit separator marks off the fen: 49999'99 is the integer 4999999, the amount typed as
    // 49999.99 yuan.
    expectCharged(49999'99, cards::debitChip);
    phone.screenshot();

    // The amount is compared as the reader was asked for it, as it debited it and, below, as text
    // in the request, so a rounding on any of these ways shows.
    EXPECT_EQ(reader.amountFen(), 49999'99);
    EXPECT_EQ(reader.debitedFen(), 49999'99);
    EXPECT_EQ(reader.issuerAnswer(), Answer::Approve);
    EXPECT_EQ(issuerAnswers(), 1);
    ASSERT_EQ(transactions().size(), 1);
    // QJsonObject gives its keys sorted, so this is the exact set of fields in alphabetical order:
    // one that is added, renamed or dropped fails here.
    EXPECT_EQ(
        transactions().first().keys().join(' '),
        "amount cardAcceptorId coordinate currency_type field23 img noUsing20 noUsing21 noUsing22 pan pin posCati "
        "posSn prdtName psamId randomkey remarks sign track2 track3 type userSn username");
    EXPECT_EQ(sent("amount"), "49999.99");
    EXPECT_EQ(sent("psamId"), "051");
    EXPECT_EQ(sent("track3"), "");
    EXPECT_EQ(phone.widget<SignatureView>().image(), drawn);
    phone.tap("本人确认以上交易，同意将其计入本卡账户").screenshot("signature");
    // The card number appears on the slip with its first and last four digits only, and the
    // coordinates with the longitude first.
    for (const char* text : {"青禾便利店", "生活服务", "建设银行", "6217***********9134", "116.417000,39.928000"})
        EXPECT_TRUE(phone.sees(text)) << text;
    // Has to follow the payment, because it also searches for the pin and track2 of the last
    // request sent.
    expectNoTraceOf(cards::debitChip, log);

    EXPECT_EQ(phone.tap("查看地图").waitForScreen<MapViewController>().latitude, "39.928000");
    phone.back().back().waitFor("￥49999.99");
}

// In these payments psamId starts with 05 for a chip and 02 for a stripe, and the chip card whose
// PIN is emptied turns 051 into 052. Three payments in a row show that no value is left over from
// the one before.
TEST_F(LibraryPayment, PaymentsInARowEachTellTheirEntryMode) {
    Card chipWithoutPin = cards::debitChip;
    chipWithoutPin.pin = "";
    cashier.pay("12.5", cards::debitStripe);
    expectCharged(12'50, cards::debitStripe);
    EXPECT_EQ(sent("psamId"), "021");
    goHome();
    cashier.pay("0.1", cards::creditStripe);
    // 0.1 yuan is 10 fen: a single decimal counts as tens of fen.
    expectCharged(10, cards::creditStripe);
    EXPECT_EQ(sent("psamId"), "022");
    EXPECT_NE(sent("pin"), "");
    // Both payments so far were swiped, so there was no chip to pass the issuer's answer to.
    EXPECT_EQ(issuerAnswers(), 0);
    goHome();
    cashier.pay("3", chipWithoutPin);
    phone.waitFor("失败原因：密码错误");
    EXPECT_EQ(sent("psamId"), "052");
    // The third payment did reach the server and was refused there, hence three requests but two
    // entries in the ledger.
    EXPECT_EQ(transactions().size(), 3);
    EXPECT_EQ(server.ledger().size(), 2);
}

TEST_F(LibraryPayment, SwipedChipIsAskedForAgainAndBackEndsThat) {
    cashier.enterAmount("8").reachReader();
    // Goes straight to the reader, since the cashier would present this card by its chip.
    reader.swipe(cards::creditChip);
    phone.waitFor("此卡为IC卡,请插入芯片交易");
    cashier.present(cards::creditChip).enterPin("123456").sign();
    phone.tap("提交");
    expectCharged(8'00, cards::creditChip);
    goHome();

    cashier.enterAmount("9").reachReader();
    reader.swipe(cards::creditChip);
    phone.waitFor("此卡为IC卡").screen()->popTo<ConsumeViewController>();
    // Long enough for the read that the message announces to start, had leaving the screen not
    // called it off.
    phone.wait(5s);
    EXPECT_FALSE(reader.isWaitingForCard());
}

TEST_F(LibraryPayment, DeclinedChipCardIsToldSo) {
    struct Decline {
        QJsonObject record;
        const char* reason;
        const char* picture = "";
    };
    // Each row pairs the server's answer with the text expected on the screen. The second reason
    // is replaced by a hint for newly bound readers, of the third only the beginning is matched,
    // and the last, a bare code without a message, gets a general text. The second text has an
    // ASCII colon where the others have a full-width one.
    const Decline declines[] = {
        {refusal("余额不足"), "失败原因：余额不足"},
        {refusal("终端未签到"), "失败原因:首次绑定设备,请于绑定设备30分钟后交易"},
        {refusal("发卡行拒绝交易，请持卡人与发卡行联系确认卡片状态，或更换其他银行卡后重新发起交易"),
         "失败原因：发卡行拒绝交易", "long-reason"},
        {{{"code", "05"}}, "失败原因：交易失败"},
    };
    for (const auto& [record, reason, picture] : declines) {
        server.answerNext("DoTrans.action", record);
        cashier.pay("20", cards::debitChip);
        phone.waitFor(reason).screenshot(picture);
        // The chip waits for the issuer's word, so a refusal by the server has to reach it as a
        // decline.
        EXPECT_EQ(reader.issuerAnswer(), Answer::Decline);
        phone.tap("返  回").waitForScreen<mainViewController>();
    }
    EXPECT_TRUE(server.ledger().empty());
}

TEST_F(LibraryPayment, EndedSessionLeadsToTheLoginWithoutAnAlert) {
    // The server may tell the end of a session by a mark without any message, or by the message
    // alone; either must lead to the login.
    for (const QJsonObject& record : {refusal("", "t"), refusal("会话失效，请重新登录")}) {
        server.answerNext("DoTrans.action", record);
        cashier.pay("20", cards::debitStripe);
        phone.waitForScreen<LoginViewController>();
        // 130 s outlasts the 119 s after which an unanswered payment raises its alert, so a timer
        // left running by the ended payment would show itself here.
        EXPECT_FALSE(phone.wait(130s).sees("提示"));
        logIn();
    }
}

// A chip in mid-transaction is released with a decline, a swiped card with a cancel. The single
// cancel at the end therefore belongs to the second half.
TEST_F(LibraryPayment, BackOnTheSignatureReleasesTheCardAndChargesNothing) {
    cashier.enterAmount("5").reachReader().present(cards::debitChip).enterPin("123456").sign();
    phone.back().waitFor("¥ 0.00").wait(1s);
    EXPECT_EQ(reader.issuerAnswer(), Answer::Decline);
    // The signature is kept in a model that payments share, so it must be emptied or it could turn
    // up in the next one.
    EXPECT_TRUE(BCardInfoModel::shareInterface().dSignImg.isEmpty());

    phone.keys("6").tap("请刷卡");
    cashier.reachReader().present(cards::debitStripe).enterPin("123456");
    phone.back().wait(5s).waitForScreen<ConsumeViewController>();
    EXPECT_EQ(cancels(), 1);
    EXPECT_TRUE(transactions().isEmpty());
}

TEST_F(LibraryPayment, OnlyARealSignatureIsSubmittedAndOnlyOnce) {
    cashier.enterAmount("5").reachReader().present(cards::debitChip).enterPin("123456");
    EXPECT_FALSE(phone.canTap("重签"));
    // A stroke of about 100 points is too short to count as a signature.
    phone.drag(phone.widget<MyView>(), {{40, 40}, {140, 60}});
    EXPECT_FALSE(phone.canTap("提交"));
    cashier.sign();
    EXPECT_FALSE(phone.tap("重签").canTap("提交"));

    cashier.sign();
    // Clicks the button itself twice without letting events run in between, faster than taps on
    // the phone would come. The second click must find the payment already under way.
    for (QAbstractButton* button : phone.screen()->findChildren<QAbstractButton*>())
        for (int tap = 0; tap < 2 && button->text() == u"提交"; ++tap) button->click();
    expectCharged(5'00, cards::debitChip);
    EXPECT_EQ(transactions().size(), 1);
    EXPECT_EQ(issuerAnswers(), 1);
}

TEST_F(LibraryPayment, UnknownOutcomeSendsTheMerchantToTheBillsOnce) {
    server.faultyAction = "DoTrans.action";
    // Three ways to lose the outcome: the connection drops, the answer says success but lacks the
    // payment's data, and the answer is not valid JSON because of a cut escape.
    const Work mishaps[] = {
        [&] { server.faults.disconnect = 1; },
        [&] { server.answerNextWithBody("DoTrans.action", R"({"responseData":{"code":"0"}})"); },
        // Read from the escapes after the broken one, its codes would say "0".
        [&] {
            server.answerNextWithBody("DoTrans.action",
                                      R"({"responseData":{"code":"\u00\u0033\u0030","data":{"code":"\u00\u0033\u0030",)"
                                      R"("status":"交易成功","amount":"30.00","orderId":"O1"}}})");
        },
    };
    for (const Work& mishap : mishaps) {
        mishap();
        cashier.pay("30", cards::debitChip);
        // The 140 s after the alert outlast the 119 s timer, which must not raise a second one for
        // the same payment.
        phone.waitFor(kAskTheBills).wait(140s).tap("确定").waitForScreen<mainViewController>();
        EXPECT_FALSE(phone.sees(kAskTheBills));
    }
    EXPECT_EQ(transactions().size(), 3);
    // Three requests went out and one was booked, which the merchant can learn only from the
    // bills.
    EXPECT_EQ(server.ledger().size(), 1);
    // With the outcome unknown the chip is told neither approval nor decline.
    EXPECT_EQ(issuerAnswers(), 0);
    phone.tap("账单").tap("6217*****9134");
    expectCharged(30'00, cards::debitChip);
    phone.back().waitFor("收入:30.00元");
}

TEST_F(LibraryPayment, AlertComesAt119SecondsAndALaterResultStillCounts) {
    delayReplies(125s);
    cashier.pay("30", cards::debitChip);
    awaitRequest();
    // Counted from the request: 118.9 s without the alert, then 0.1 s more and it is there. The
    // answer comes at 125 s, 6 s after it, and still brings the slip and the chip's approval.
    EXPECT_FALSE(phone.wait(118900ms).sees(kAskTheBills));
    EXPECT_TRUE(phone.wait(100ms).sees(kAskTheBills));
    expectCharged(30'00, cards::debitChip);
    EXPECT_EQ(reader.issuerAnswer(), Answer::Approve);
    phone.tap("确定");

    // This answer is still out at 135 s, so 确定 leads home instead of to a slip.
    delayReplies(200s);
    cashier.pay("31", cards::debitChip);
    phone.wait(135s).tap("确定").waitForScreen<mainViewController>();
    EXPECT_FALSE(phone.sees(kAskTheBills));
}

// The merchant leaves while the charge is uploaded, and is told at once that the bills hold its outcome: then, not a
// minute later, since the same sale would be paid again by then. Its late answer shows nothing, answers no card and
// reminds of nothing, the next payment's neither.
TEST_F(LibraryPayment, AbandonedPaymentDoesNothingToTheNext) {
    delayReplies(5s);
    cashier.pay("12", cards::debitChip);
    awaitRequest();
    EXPECT_TRUE(phone.back().sees(kAskTheBills));
    // Goes past the answer due 5 s after the request, which is booked but must leave the screen as
    // it is.
    phone.wait(10s);
    EXPECT_EQ(server.ledger().size(), 1);
    EXPECT_TRUE(phone.screen<TevoStatusViewController>() && phone.sees(kAskTheBills));
    phone.tap("确定").waitForScreen<mainViewController>();
    EXPECT_EQ(issuerAnswers(), 0);

    // The 115 s lie between two limits. They are below the 119 s at which this payment would raise
    // its own alert, and long enough for the first payment's 119 s to run out meanwhile: 10 s were
    // waited before and 113 s are watched below, 123 s together. The answer follows about 2 s
    // later.
    delayReplies(115s);
    server.answerNext("DoTrans.action", refusal("余额不足"));
    cashier.pay("12", cards::creditChip);
    awaitRequest();
    EXPECT_EQ(phone.timesShown(kAskTheBills, 113s), 0);
    EXPECT_EQ(issuerAnswers(), 0);
    phone.waitFor("失败原因：余额不足", 5s);
    EXPECT_EQ(reader.issuerAnswer(), Answer::Decline);
    EXPECT_EQ(transactions().size(), 2);
    EXPECT_EQ(server.ledger().size(), 1);
}

// Once the result is in, back shows it without the pause, and the slip's own back leads home.
TEST_F(LibraryPayment, BackAfterTheResultShowsIt) {
    cashier.pay("4", cards::debitChip);
    // The debit request with the issuer's answer is the sign that the server's result has arrived.
    phone.waitUntil([&] { return issuerAnswers() == 1; }, "the issuer's answer");
    EXPECT_TRUE(phone.back().wait(100ms).screen<PayDetailVC>());
    expectCharged(4'00, cards::debitChip);
    goHome();
}

// The cashier returns right after 提交, so this back falls into the pause before the upload. No
// request may follow, and the chip still needs its decline.
TEST_F(LibraryPayment, BackBeforeTheRequestCallsThePaymentOff) {
    cashier.pay("1", cards::debitChip);
    goHome();
    EXPECT_FALSE(phone.wait(130s).sees(kAskTheBills));
    EXPECT_TRUE(transactions().isEmpty());
    EXPECT_EQ(reader.issuerAnswer(), Answer::Decline);
}

// The money is booked by then, so a lost answer to the slip's own query must cost the merchant
// neither the slip nor bring up a network error.
TEST_F(LibraryPayment, ApprovedPaymentHasItsSlipEvenIfTheFetchFails) {
    server.faultyAction = "QueryOrderDetail.action";
    server.faults.disconnect = 1;
    cashier.pay("7", cards::debitStripe);
    expectCharged(7'00, cards::debitStripe);
    EXPECT_FALSE(phone.sees("网络异常"));
}

TEST_F(LibraryPayment, FailedReadsSayWhyAndCallTheTradeOff) {
    const auto cancelAtThePin = [&](const Card& card) {
        cashier.present(card);
        // Pressed before the reader asks for the PIN, cancel would end the card's read instead,
        // which is the case of the third row below.
        phone.waitUntil([&] { return reader.isWaitingForPin(); });
        reader.pressCancel();
    };
    const std::pair<Work, const char*> failures[] = {
        {[&] { phone.wait(LibraryReader::kPatience); }, "交易超时"},
        {[&] { reader.endWait(LibraryReader::kBatteryLow); }, "电量不足，无法交易"},
        {[&] { reader.pressCancel(); }, "交易取消"},
        {[&] { cancelAtThePin(cards::debitStripe); }, "交易取消"},
        {[&] { cancelAtThePin(cards::debitChip); }, "交易取消"},
    };
    for (const auto& [cause, text] : failures) {
        const std::size_t before = cancels();
        cashier.enterAmount("1").reachReader();
        cause();
        phone.waitFor(text).waitForScreen<ConsumeViewController>();
        EXPECT_EQ(cancels(), before + 1) << text;
        goHome();
    }
}

// A failure that the merchant's own card caused is read again, as the screen then asks: a card without a chip in the
// chip's slot, swiped then. One that the reader ends its read with, or a reply that the library cannot read, calls the
// trade off and leads back to the amount, where the pay button starts a new read. Either way the card is charged.
TEST_F(LibraryPayment, FailedReadEndsInAReadThatTakesTheCard) {
    struct Case {
        Work cause;
        const char* text;
        bool isReadAgain;
    };
    const Case failures[] = {
        {[&] { reader.insert(cards::debitStripe); }, "刷卡失败,请重新刷卡", true},
        {[&] { reader.endWait(LibraryReader::kRefused); }, "读卡失败", false},
        {[&] { reader.endWait(LibraryReader::kOk, "00"_hex); }, "读卡失败，请重试", false},
    };
    for (const auto& [cause, text, isReadAgain] : failures) {
        const std::size_t before = cancels();
        const std::size_t reads = reader.requests(LibraryReader::kReadCard).size();
        cashier.enterAmount("1").reachReader();
        cause();
        phone.waitFor(text);
        if (isReadAgain) {
            // One read was started by reaching the reader and one by the failure, hence two more
            // than before.
            phone.waitUntil([&] { return reader.requests(LibraryReader::kReadCard).size() == reads + 2; }, "a read");
            EXPECT_TRUE(phone.screen<BCardConsumeEnterViewController>()) << text;
        } else {
            phone.waitForScreen<ConsumeViewController>();
            EXPECT_EQ(cancels(), before + 1) << text;
            // The amount is typed anew, since the way back leads to the amount screen.
            phone.keys("1").tap("请刷卡");
            cashier.reachReader();
        }
        cashier.present(cards::debitStripe).enterPin(cards::debitStripe.pin).sign();
        phone.tap("提交");
        expectCharged(1'00, cards::debitStripe);
        goHome();
    }
}

// The reader's link is lost mid-read: the reader is switched off, or it drops the link in place of its answer to the
// card, on this read and again on the next. Each time the merchant is told, and led back to the amount, whose pay
// button leads to the reader's connection. Then the card is read and charged.
TEST_F(LibraryPayment, LostReaderLeadsBackToItsConnectionAndThePaymentAfterIsCharged) {
    const Work losses[] = {
        [&] {
            cashier.present(cards::debitChip);
            // Makes sure that the read has begun, so the link falls during it and not before the
            // card is noticed.
            phone.waitFor("正在读卡....");
            reader.setPresent(false);
        },
        [&] {
            reader.faults.disconnect = 1;
            reader.swipe(cards::debitStripe);
        },
        [&] {
            reader.faults.disconnect = 1;
            reader.insert(cards::debitChip);
        },
    };
    cashier.enterAmount("1").reachReader();
    for (const Work& loss : losses) {
        loss();
        phone.waitFor("读卡失败，请重试").waitForScreen<ConsumeViewController>();
        // The loss of the link and the end of the read must not be told as two failures.
        EXPECT_EQ(phone.timesShown("读卡失败", 10s), 0);
        EXPECT_TRUE(phone.screen<ConsumeViewController>());
        reader.setPresent(true);
        phone.keys("1").tap("请刷卡");
        cashier.reachReader();
    }
    // With the link gone there is nothing to send a cancel over.
    EXPECT_EQ(cancels(), 0);
    cashier.present(cards::debitChip).enterPin("123456").sign();
    phone.tap("提交");
    expectCharged(1'00, cards::debitChip);
}

TEST_F(LibraryPayment, AnswerLostBeforeThePinEndsInAWayBack) {
    // Pointers to members let one table choose which fault of the reader to set.
    const std::pair<const Card*, int Faults::*> faults[] = {
        {&cards::debitChip, &Faults::lose},
        {&cards::debitChip, &Faults::damage},
        {&cards::debitStripe, &Faults::damage},
    };
    for (const auto& [card, fault] : faults) {
        const std::size_t before = cancels();
        cashier.enterAmount("1").reachReader().present(*card);
        // Set after the card is presented, so that it spoils a later answer and not the one to the
        // card's read.
        reader.faults.*fault = 1;
        // A chip's first debit answer goes astray; a swiped card's PIN answer does.
        if (!card->hasChip()) phone.waitUntil([&] { return reader.isWaitingForPin(); });
        reader.enterPin(card->pin);
        phone.waitFor("读卡失败，请重试", 2min).waitForScreen<ConsumeViewController>();
        EXPECT_EQ(cancels(), before + 1);
        goHome();
    }
    cashier.pay("1", cards::debitChip);
    expectCharged(1'00, cards::debitChip);
}

TEST_F(LibraryPayment, CardReadWhoseAnswerIsLostIsCalledOffAfterNinetySeconds) {
    cashier.enterAmount("1").reachReader();
    // The patience runs from the moment the reader was asked for a card, not from the swipe, so
    // the time is taken from the reader's own record.
    const Duration asked = reader.requests(LibraryReader::kReadCard).back().time;
    reader.faults.lose = 1;
    reader.swipe(cards::debitStripe);
    phone.wait(asked + 89s - Clock::elapsed());
    EXPECT_TRUE(phone.sees("请插卡或刷卡"));
    EXPECT_FALSE(phone.sees("读卡失败"));
    EXPECT_EQ(cancels(), 0);
    // Nothing had happened at 89 s, and 2 s more must bring the failure, which brackets the limit
    // of 90 s.
    phone.waitFor("读卡失败，请重试", 2s).waitForScreen<ConsumeViewController>();
    EXPECT_EQ(cancels(), 1);
    goHome();
    cashier.pay("1", cards::debitStripe);
    expectCharged(1'00, cards::debitStripe);
}

// The read's answer, then one copy of the cancel's answer, or every copy: the library writes the cancel 11 times.
TEST_F(LibraryPayment, CancelWhoseAnswerIsLostLeadsBackAllTheSame) {
    // Each round clears its faults and ends on the home screen, where the next one starts.
    for (const int losses : {2, 12, kEveryAnswer}) expectLostCancelsLeadToARead(losses);
}

TEST_F(LibraryPayment, ReaderLeftWhileConnectingIsFoundAgain) {
    // The reader's first answer goes astray, or it refuses to tell who it is, or the merchant does not wait for the
    // link; either way the merchant leaves without a ready reader.
    const std::tuple<int Faults::*, Duration, const char*> attempts[] = {
        {&Faults::lose, 30s, "lost"},
        {&Faults::damage, 30s, "damaged"},
        {&Faults::refuse, 30s, "refused"},
        {nullptr, 0s, "left at once"},
    };
    for (const auto& [fault, patience, name] : attempts) {
        SCOPED_TRACE(name);
        if (fault) reader.faults.*fault = 1;
        cashier.enterAmount("1");
        // The merchant choice may come before the list of readers or be left out, so it is
        // confirmed only when it is what appears.
        const auto isOffered = [&] { return phone.sees("请选择已绑定的设备"); };
        phone.waitUntil([&] { return isOffered() || phone.sees("商户选择"); }, "the reader's row");
        if (!isOffered()) phone.tap("确定");
        phone.waitFor("请选择已绑定的设备").tap("确定").tap(serials::kLibrary).wait(patience);
        while (!phone.screen<mainViewController>()) phone.back();
        // Time for a connection begun before leaving to come up after all, which it must not.
        phone.wait(30s);
        EXPECT_FALSE(reader.isLinked()) << name;
        // A fault that no answer used up would otherwise hit the next attempt.
        reader.faults = {};
    }
    cashier.pay("1", cards::debitStripe);
    expectCharged(1'00, cards::debitStripe);
}

TEST_F(LibraryPayment, LateAnswerOfThePaymentBeforeGoesUnnoticed) {
    cashier.enterAmount("1").reachReader().present(cards::debitChip).enterPin("123456").sign();
    // The phone does not wait for the slow reader's answer to the issuer's, which is still on its way when the next
    // card is inserted.
    reader.faults.delay = 3s;
    phone.tap("提交");
    expectCharged(1'00, cards::debitChip);
    reader.faults = {};
    // A chip payment sends its issuer's answer as the third debit request, index 2, so index 3 is
    // the first of the next card.
    const Duration lateAnswer = reader.requests(LibraryReader::kDebit).at(2).time + 3s;
    goHome();

    cashier.enterAmount("2").reachReader().present(cards::debitChip);
    phone.waitUntil([&] { return reader.isWaitingForPin(); });
    // The next card's debit waited for it.
    EXPECT_GE(reader.requests(LibraryReader::kDebit).at(3).time, lateAnswer);
    // The late answer must not be taken for the reply to the new card's debit, which would end its
    // read as failed.
    EXPECT_FALSE(driveUntil([&] { return phone.sees("读卡失败"); }, 5s));
    cashier.enterPin("123456").sign();
    phone.tap("提交");
    expectCharged(2'00, cards::debitChip);
    EXPECT_EQ(issuerAnswers(), 2);
}

// Both a stripe and a chip fail at the read, with one cancel each, before anything is sent to the
// server.
TEST_F(LibraryPayment, ReaderWithoutAKeypadCannotPay) {
    for (const auto& [model, card] : {std::pair(4, cards::debitStripe), std::pair(5, cards::debitChip)}) {
        reader.model = model;
        cashier.enterAmount("1").reachReader().present(card);
        phone.waitFor("读卡失败").waitForScreen<ConsumeViewController>();
        goHome();
    }
    EXPECT_EQ(cancels(), 2);
    EXPECT_TRUE(transactions().isEmpty());
}

// Waits here take real time, so this stays one plain payment without timeouts.
TEST_F(LibraryPayment, WorksWithTheRealClockAndHttp) {
    useRealClockAndHttp();
    cashier.pay("16384.03", cards::debitChip);
    expectCharged(16384'03, cards::debitChip);
    EXPECT_EQ(reader.debitedFen(), 16384'03);
    EXPECT_EQ(reader.issuerAnswer(), Answer::Approve);
}

// The screen's size is set before the application makes its window, and put back after.
struct ScreenOfSize : testing::WithParamInterface<QSize> {
    ScreenOfSize() { use(GetParam()); }
    // Puts back this fixed size, not the one found before, so it has to match the size that the
    // other tests run with.
    ~ScreenOfSize() { use({375, 667}); }
    static void use(QSize screen) {
        Configuration::set("screen/width", QString::number(screen.width()));
        Configuration::set("screen/height", QString::number(screen.height()));
    }
};
// The order of the bases matters: they are built from left to right, so the size is set before the
// application starts, and destroyed in reverse, so it is put back after the application has gone.
struct Signature : ScreenOfSize, LibraryPayment {};

TEST_P(Signature, NameIsTakenButNotADotOrAShortStrokeAndTheServerGetsThePad) {
    cashier.enterAmount("5").reachReader().present(cards::debitChip).enterPin("123456");
    MyView& pad = phone.widget<MyView>();
    const QPoint middle = pad.rect().center();
    // A drag with a single point leaves a dot: enough to be cleared, not enough to be submitted.
    phone.drag(pad, {middle});
    EXPECT_TRUE(phone.canTap("重签"));
    EXPECT_FALSE(phone.canTap("提交"));
    phone.drag(pad, {middle - QPoint(50, 10), middle + QPoint(50, 10)});
    EXPECT_FALSE(phone.canTap("提交"));

    // Clears the dot and the short stroke, so that the image taken next holds the signature alone.
    phone.tap("重签");
    cashier.sign();
    // Image and size are taken before 提交, because the pad belongs to the screen that is then left.
    const QByteArray drawn = pad.png();
    const QSize padSize = pad.size();
    phone.tap("提交");
    expectCharged(5'00, cards::debitChip);
    // The local variable hides the method of the same name even in its own initializer, hence
    // this->.
    const QImage sent = QImage::fromData(QByteArray::fromBase64(this->sent("sign").toLatin1()), "PNG");
    // Compares the decoded pictures, so a different PNG encoding of the same pixels would pass.
    EXPECT_EQ(sent, QImage::fromData(drawn, "PNG"));
    EXPECT_EQ(sent.size(), padSize);
    // Outside the pad's rounded corner, as a bitmap with alpha keeps it.
    EXPECT_EQ(sent.pixelColor(0, 0).alpha(), 0);
    phone.waitFor("本人确认以上交易").screenshot(QString("width%1").arg(GetParam().width()));
}

// GoogleTest needs distinct names for the instances, and these come from the width alone: a second
// size with the same width would clash.
INSTANTIATE_TEST_SUITE_P(Widths, Signature, testing::Values(QSize(375, 667), QSize(320, 568)),
                         [](const auto& screen) { return "Width" + std::to_string(screen.param.width()); });

}  // namespace
}  // namespace vantelo
