#include "app/binding/ChangeUserViewController.h"
#include "app/binding/LanyaViewController.h"
#include "app/payment/BCardConsumePasswordViewController.h"
#include "platform/core/QtBytes.h"
#include "readers/zezov/DezErezoController.h"
#include "sandbox/readers/zezov/ZezovReader.h"
#include "tests/journeys/payment/PaymentJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;

using ZezovPayment = PaymentJourney<ZezovReader, logins::kZezov, serials::kZezov>;

TEST_F(ZezovPayment, SwipeCrossesTheJackAndThePinIsTypedOnThePhone) {
    const LogCapture log;
    cashier.enterAmount("16384.03").reachReader().present(cards::debitStripe);
    phone.waitFor("6222***********4820").keys("1239").tap("删除").screenshot();
    // A PIN has no point, so its keypad has no such key.
    EXPECT_FALSE(phone.canTap("."));
    EXPECT_EQ(phone.keys("4567").texts().count("●"), 6);
    phone.tap("确定");
    cashier.sign();
    phone.tap("提交");
    expectCharged(16384'03, cards::debitStripe);

    EXPECT_EQ(AppServer::decipher(sent("pin")), "123456");
    EXPECT_EQ(sent("psamId"), "021");
    EXPECT_NE(sent("track3"), "");
    EXPECT_EQ(transactions().last().size(), 22);
    EXPECT_FALSE(transactions().last().contains("noUsing21"));
    expectNoTraceOf(cards::debitStripe, log);
}

TEST_F(ZezovPayment, ChipDialogueGetsTheCalendarYearAndThePlaceholderPin) {
    // A day of the next year's first week.
    Clock::useVirtual(QDateTime({2025, 12, 30}, {10, 0}));
    cashier.pay("49999.99", cards::debitChip);
    expectCharged(49999'99, cards::debitChip);

    const ZezovReader::Transaction& told = reader.transaction();
    EXPECT_EQ(told.time.value().date(), QDate(2025, 12, 30));
    EXPECT_EQ(told.amountFen, 49999'99);
    EXPECT_EQ(told.currency, 840);
    EXPECT_EQ(told.pin, "82647");
    EXPECT_FALSE(told.responseCode);
    EXPECT_EQ(sent("psamId"), "051");
    EXPECT_EQ(AppServer::decipher(sent("pan")).toStdString(), cards::debitChip.maskedPan('F'));
    EXPECT_TRUE(sent("track2").contains("\n9F02:000004999999\n") && sent("track2").contains("\nmaskedPAN:"));
    EXPECT_EQ(sent("noUsing22") + sent("field23") + sent("randomkey"), "");
}

TEST_F(ZezovPayment, EachReadStartsAfresh) {
    cashier.enterAmount("3").reachReader().present(cards::debitChip);
    phone.waitForScreen<BCardConsumePasswordViewController>();
    phone.keys("12").back();
    cashier.present(cards::creditStripe).enterPin("").sign();
    phone.tap("提交");
    expectCharged(3'00, cards::creditStripe);
    EXPECT_EQ(sent("psamId") + sent("pin"), "022");
    EXPECT_FALSE(transactions().last().contains("noUsing21"));
}

// The phone checks the reader after a swipe and asks again while a slow reader keeps it waiting. The answer to the
// last ask is still on its way when the next payment begins, and lands in its card wait as that card is swiped.
TEST_F(ZezovPayment, LateAnswerFromTheLastPaymentLeavesTheNextSwipeAlone) {
    const auto lastSlowMessage = std::make_shared<Duration>();
    reader.onSending = [this, lastSlowMessage](const ZezovChannelFrame&) {
        if (reader.faults.delay > Duration()) *lastSlowMessage = Clock::elapsed();
    };
    cashier.enterAmount("0.27").reachReader().present(cards::debitStripe).enterPin(cards::debitStripe.pin).sign();
    reader.faults.delay = 3s;
    phone.tap("提交");
    expectCharged(27, cards::debitStripe);
    reader.faults = {};
    goHome();

    cashier.enterAmount("58.53").reachReader();
    phone.waitUntil([&] { return Clock::elapsed() >= *lastSlowMessage + 3s; }, "the late answer");
    cashier.present(cards::debitStripe).enterPin(cards::debitStripe.pin).sign();
    phone.tap("提交");
    expectCharged(58'53, cards::debitStripe);
}

TEST_F(ZezovPayment, RefusedCardsAreWaitedForAgainUntilTheReaderIsUnplugged) {
    cashier.enterAmount("3").reachReader();
    reader.swipe(cards::debitChip);
    phone.waitFor("芯片卡请插卡").tap("确定");
    cashier.awaitReader();
    reader.swipeBadly();
    phone.waitFor("读卡失败，请重试");
    cashier.awaitReader();
    reader.insert(cards::debitStripe);
    phone.waitFor("磁条卡请刷卡，芯片卡请插卡").tap("确定");
    cashier.awaitReader();
    reader.setPresent(false);
    phone.waitForScreen<ChangeUserViewController>();
}

// The reader's next message comes twice, as the panel's 重复 makes it: the card's result is told once, so the card in
// the reader is read, not forgotten for a new card wait.
TEST_F(ZezovPayment, MessageThatComesTwiceIsTakenOnce) {
    for (const Card* card : {&cards::debitChip, &cards::debitStripe}) {
        cashier.enterAmount("3").reachReader();
        reader.faults.repeat = 1;
        cashier.present(*card).enterPin(card->pin).sign();
        phone.tap("提交");
        expectCharged(3'00, *card);
        goHome();
    }
}

TEST_F(ZezovPayment, ReaderThatFallsSilentMidChipFreesTheScreen) {
    cashier.enterAmount("3").reachReader().present(cards::debitChip);
    phone.waitFor("正在读卡....");
    reader.faults.silent = true;
    phone.waitFor("读卡失败，请重试").back().waitForScreen<ConsumeViewController>();
}

TEST_F(ZezovPayment, ReadThatTheLinkRefusesIsAskedForAgainOnceTheAppIsInFront) {
    expectRefusedReadIsAskedForAgainInFront(300ms);
}

TEST_F(ZezovPayment, LinkThatRefusesAgainWhenOpenedLeadsBackToTheAmount) {
    expectLinkThatStaysRefusedLeadsBack();
}

TEST_F(ZezovPayment, CardReadWhoseAnswerIsLostIsCalledOffAndAskedForAgain) {
    int cancels = 0;
    reader.onHeard = [&](const HostFrame& heard) {
        const auto frame = ZezovChannelFrame::fromHost(heard.bytes);
        if (frame && !(frame->header & ZezovChannelFrame::kResend) && hexText(frame->payload).startsWith("8010"))
            ++cancels;
    };
    // The reader's result and its three repeats.
    expectLostSwipeCalledOffAfter(135s, 4, [&] { return cancels; });
}

TEST_F(ZezovPayment, CancelWhoseAnswerIsLostIsFollowedByARead) {
    // The reader's result and its three repeats, then the cancel's answer and its repeats.
    for (const int losses : {8, kEveryAnswer}) expectLostCancelsLeadToARead(losses);
}

TEST_F(ZezovPayment, UnfitReaderStopsThePaymentAndFreesTheScreen) {
    cashier.enterAmount("3");
    reader.batteryLevel = ZezovReader::kFlatBattery;
    phone.tap("确定").waitFor("当前电量不足，请及时充电").tap("确定").waitUntilIdle();
    reader.faults.silent = true;
    phone.tap("确定").waitFor("请检查音频设备电量是否充足").tap("确定").waitUntilIdle();
    EXPECT_TRUE(phone.screen<ChangeUserViewController>());
}

// Of the reader's errors only some have a text; after any of them no answer to the question is coming.
TEST_F(ZezovPayment, ReaderErrorOfAnyKindEndsTheQuestionWhoItIs) {
    cashier.enterAmount("3");
    reader.faults.silent = true;
    for (const auto& [error, alert] :
         {std::pair(zezov::ErrorType::IllegalState, false), {zezov::ErrorType::CommError, true}}) {
        phone.tap("确定").wait(1s);
        EXPECT_FALSE(phone.canTap("确定"));
        zezov::DezErezoController::sharedController().delegate()->onError(error, "");
        phone.wait(100ms);
        EXPECT_EQ(phone.sees("提示"), alert);
        if (alert) phone.tap("确定");
        EXPECT_TRUE(phone.canTap("确定"));
        EXPECT_TRUE(phone.screen<ChangeUserViewController>());
    }
}

TEST_F(ZezovPayment, ConnectScreenWaitsForTheMerchantsReader) {
    reader.setPresent(false);
    cashier.enterAmount("3");
    phone.tap("确定").waitForScreen<LanyaViewController>();
    phone.screenshot("zezov").tap(serials::kZezov).waitFor("ZEZOV连接失败").tap("确定");

    reader.setSerial("20150000000009");
    reader.setPresent(true);
    phone.waitFor("当前ZEZOV与商户绑定的ZEZOV不匹配!").tap("确定");
    reader.setPresent(false);
    phone.waitFor("ZEZOV已断开").tap("确定");
    reader.setSerial(serials::kZezov);
    reader.setPresent(true);
    cashier.awaitReader();
}

}  // namespace
}  // namespace vantelo
