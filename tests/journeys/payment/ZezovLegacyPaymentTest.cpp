/*
 * Runs payments, balance inquiries and a first binding through a simulated reader with the old
 * firmware. Most tests let the fixture's cashier enter an amount and present a card, then compare
 * the server's ledger with the transaction that the reader was told. The others take the reader
 * away, silence it or lose its answers, and check that the screen is freed and that a later read
 * works. Several of these hand over to expectations that the newer reader's tests use too, with
 * counts and times that fit this firmware.
 */
#include "app/binding/ChangeUserViewController.h"
#include "sandbox/readers/zezov/ZezovLegacyReader.h"
#include "sandbox/readers/zezov/ZezovReader.h"
#include "tests/journeys/payment/PaymentJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;

using ZezovLegacyPayment = PaymentJourney<ZezovLegacyReader, logins::kZezovLegacy, serials::kZezovLegacy>;
using ZezovLegacyBinding = Journey;

TEST_F(ZezovLegacyBinding, NewcomerBindsTheReaderAndPaysWithIt) {
    // A new reader of the old firmware, which no merchant holds yet.
    auto& reader = world.reader<ZezovLegacyReader>(serials::kZezovLegacy);
    reader.setSerial("20150000000006");
    logIn(logins::kNewcomer).tap("刷卡").tap("ZEZOV").wait(1s);
    // The reader turns up only when the app is already waiting for it, so binding has to start by
    // itself, without another tap.
    reader.setPresent(true);
    phone.waitFor("绑定成功").waitForScreen<mainViewController>();
    EXPECT_TRUE(phone.sees("20150000000006"));

    Cashier(phone, reader).pay("8", cards::debitStripe);
    phone.waitForScreen<PayDetailVC>();
    EXPECT_EQ(server.ledger().back().amountFen, 8'00);
}

TEST_F(ZezovLegacyPayment, ReadThatTheLinkRefusesIsAskedForAgainOnceTheAppIsInFront) {
    expectRefusedReadIsAskedForAgainInFront(300ms);
}

TEST_F(ZezovLegacyPayment, LinkThatRefusesAgainWhenOpenedLeadsBackToTheAmount) {
    expectLinkThatStaysRefusedLeadsBack();
}

// The card wait overdue in the background, the link opened again in front refuses the next: the failure is told once
// in front, not once for the read and again for the link, and the screen leads back to the amount.
TEST_F(ZezovLegacyPayment, ReadLostInALongAbsenceIsToldOnceInFront) {
    cashier.enterAmount("3").reachReader();
    world.appState.setInBackground(true);
    // 140 s outlasts the reader's 120 s card wait and the driver's 10 s on top, so the read has
    // ended before the app comes to the front.
    EXPECT_EQ(phone.timesShown("读卡失败", 140s), 1);
    world.appState.setInBackground(false);
    EXPECT_EQ(phone.timesShown("读卡失败", 3s), 1);
    EXPECT_TRUE(phone.screen<ConsumeViewController>());
}

TEST_F(ZezovLegacyPayment, SwipeAndChipAreCharged) {
    // Has to exist before the payment starts, so that the search for traces of the card covers all
    // of it.
    const LogCapture log;
    cashier.pay("16384.03", cards::debitStripe);
    expectCharged(16384'03, cards::debitStripe);
    EXPECT_EQ(sent("psamId"), "021");
    expectNoTraceOf(cards::debitStripe, log);
    goHome();

    cashier.pay("49999.99", cards::debitChip);
    expectCharged(49999'99, cards::debitChip);
    EXPECT_EQ(sent("psamId"), "051");
    const ZezovTransaction& told = reader.transaction();
    EXPECT_EQ(told.time.value().date(), Clock::now().date());
    EXPECT_EQ(told.amountFen, 49999'99);
    EXPECT_EQ(told.currency, 840);
    // The same placeholder that the newer reader is told, not a PIN typed by the cardholder.
    EXPECT_EQ(told.pin, "82647");
    EXPECT_FALSE(told.responseCode);
}

TEST_F(ZezovLegacyPayment, BalanceIsToldForChipAndStripe) {
    cashier.pay("5", cards::creditChip);
    expectCharged(5'00, cards::creditChip);
    for (const Card* card : {&cards::debitChip, &cards::debitStripe}) {
        goHome();
        phone.tap("余额查询");
        cashier.reachReader().present(*card).enterPin(card->pin, "查询结果");
        EXPECT_TRUE(phone.sees("可用余额为999999.99元"));
    }
    // The payment above had left 5'00 here, so 0 shows that the inquiry told the reader an amount
    // of its own.
    EXPECT_EQ(reader.transaction().amountFen, 0);
    EXPECT_EQ(reader.transaction().type, 0x06);
}

TEST_F(ZezovLegacyPayment, SameScreensPayThroughANewReaderAfterAReplug) {
    cashier.pay("12.34", cards::debitChip);
    expectCharged(12'34, cards::debitChip);
    goHome();

    auto& successor = world.reader<ZezovReader>(serials::kZezov);
    // The successor speaks the newer protocol but carries the serial bound to the merchant, so the
    // app has to pick the protocol anew and not keep the one it used before.
    successor.setSerial(serials::kZezovLegacy);
    reader.setPresent(false);
    phone.wait(1s);
    successor.setPresent(true);
    Cashier(phone, successor).pay("56.78", cards::debitChip);
    expectCharged(56'78, cards::debitChip);
    // The old reader still holds the first amount, so the second payment went to the successor
    // alone.
    EXPECT_EQ(reader.transaction().amountFen, 12'34);
    EXPECT_EQ(successor.transaction().amountFen, 56'78);
}

TEST_F(ZezovLegacyPayment, CardReadWhoseAnswerIsLostIsCalledOffAndAskedForAgain) {
    constexpr std::uint8_t kCancelCheckCard = 0x7E;
    int cancels = 0;
    reader.onHeard = [&](const HostFrame& heard) {
        const auto frame = ZezovCommandFrame::fromHost(heard.bytes);
        if (frame && frame->id == kCancelCheckCard) ++cancels;
    };
    // Without repeats one lost message loses the whole answer, hence the 1 below where the newer
    // reader's test needs 4.
    reader.repeats = 0;
    // Old firmware's driver gives the card 10 s beyond the reader's 120 s, and then says that the reader did not
    // answer: the read is over, and given up then.
    expectLostSwipeCalledOffAfter(131s, 1, [&] { return cancels; });
}

TEST_F(ZezovLegacyPayment, CancelWhoseAnswerIsLostIsFollowedByARead) {
    reader.repeats = 0;
    // Two losses are the read's result and the cancel's answer, each sent once; kEveryAnswer never
    // lets one through.
    for (const int losses : {2, kEveryAnswer}) expectLostCancelsLeadToARead(losses);
}

TEST_F(ZezovLegacyPayment, ChipReadThatIsCutOffFreesTheScreenAndTheNextOneWorks) {
    const auto reachTheAmount = [this](const QString& keys, std::int64_t fen) {
        cashier.enterAmount(keys).reachReader().present(cards::debitChip);
        // Once the reader knows the amount, the chip dialogue is under way. Each call needs an
        // amount of its own, or the one left from the call before would end the wait too early.
        phone.waitUntil([&] { return reader.transaction().amountFen == fen; });
    };
    reachTheAmount("1", 1'00);
    reader.setPresent(false);
    phone.waitForScreen<ChangeUserViewController>();
    reader.setPresent(true);
    phone.back().waitForScreen<ConsumeViewController>();
    goHome();

    reachTheAmount("2", 2'00);
    reader.faults.silent = true;
    world.appState.setInBackground(true);
    phone.waitFor("读卡失败，请重试", 20s);
    world.appState.setInBackground(false);
    reader.faults.silent = false;
    phone.back().waitForScreen<ConsumeViewController>();
    goHome();

    cashier.pay("3", cards::debitChip);
    expectCharged(3'00, cards::debitChip);
    // The two reads that were cut off charged nothing.
    EXPECT_EQ(server.ledger().size(), 1);
}

}  // namespace
}  // namespace vantelo
