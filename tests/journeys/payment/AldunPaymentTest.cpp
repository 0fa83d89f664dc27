/*
 * Card payments with an emulated Aldun reader, from the amount to the charge booked at the server,
 * and what the app does when a read is refused, goes unanswered or is called off, or when the
 * reader is gone. The fixture supplies phone, cashier, reader and server. Tests set the reader's
 * faults or send an answer in its place, then judge by the screen shown, the reader's own counters
 * and the members of the request. Several end with an ordinary payment, which shows that the
 * failure before it left nothing behind.
 */
#include "app/binding/LanyaViewController.h"
#include "platform/core/QtBytes.h"
#include "sandbox/readers/aldun/AldunBluetoothReader.h"
#include "sandbox/readers/aldun/AldunTracks.h"
#include "tests/journeys/payment/PaymentJourney.h"

namespace vantelo {
namespace {

using namespace sandbox;

constexpr std::uint16_t kReadCard = 0x02A0;

using AldunPayment = PaymentJourney<AldunBluetoothReader, logins::kAldun, serials::kAldun>;

TEST_F(AldunPayment, ChipDataReachTheServerIntact) {
    // Capture starts before the payment, so that the search for card data and the working key
    // covers all that the payment logs.
    const LogCapture log;
    cashier.pay("49999.99", cards::debitChip);
    expectCharged(49999'99, cards::debitChip);

    EXPECT_EQ(reader.badMacs(), 0);
    EXPECT_EQ(reader.amount(), "49999.99");
    EXPECT_EQ(fromHexText(sent("noUsing22")), reader.field55());
    // The tracks travel enciphered, so they are deciphered before the comparison.
    EXPECT_EQ(decipherAldunTracks(sent("track2")).value().track2, cards::debitChip.track2());
    EXPECT_EQ(sent("psamId"), "051");
    // The count pins the request's shape: a member added or dropped fails here. The stripe payment
    // below has 23 as well, though its psamId is 022 instead of 051.
    EXPECT_EQ(transactions().last().size(), 23);
    expectNoTraceOf(cards::debitChip, log);
    EXPECT_FALSE(log.reveals(kAldunWorkingKey));

    goHome();
    cashier.pay("2", cards::creditStripe);
    expectCharged(2'00, cards::creditStripe);
    EXPECT_EQ(sent("psamId"), "022");
    EXPECT_EQ(transactions().last().size(), 23);
}

TEST_F(AldunPayment, SwipedChipIsReadAgainAndAWrongPinIsDeclined) {
    cashier.enterAmount("4").reachReader();
    reader.swipe(cards::debitChip);
    phone.waitFor("芯片卡请插卡").tap("确定");
    cashier.present(cards::debitChip).enterPin("1234").sign();
    phone.tap("提交").waitFor("失败原因：密码错误");
    EXPECT_TRUE(server.ledger().empty());
}

TEST_F(AldunPayment, ReaderWithAnotherMasterKeyReadsNoCard) {
    // One flipped bit is enough for the reader to hold another key than the app's key load is made
    // for. No command is accepted, even in the minute after the message.
    reader.masterKey[0] ^= 0x80;
    cashier.enterAmount("4");
    phone.tap("确定").waitFor("读卡失败，请重试").wait(60s);
    EXPECT_EQ(reader.commandsAccepted(), 0);
}

TEST_F(AldunPayment, UnansweredKeyLoadIsFollowedByTheReadAfterItsTime) {
    reader.faults.lose = 1;
    const Duration start = Clock::elapsed();
    cashier.enterAmount("4").reachReader();
    // The lower bound shows that the app waited for the lost answer rather than going straight on
    // to the read.
    EXPECT_GE(Clock::elapsed() - start, 9s);
    cashier.present(cards::debitStripe).enterPin(cards::debitStripe.pin).sign();
    phone.tap("提交");
    expectCharged(4'00, cards::debitStripe);
}

TEST_F(AldunPayment, FailedChipReadFreesTheScreen) {
    cashier.enterAmount("4").reachReader();
    // The same 0xF0 is sent twice. Before 0x84 it must change nothing; once 0x84 has brought up
    // the reading message, it ends the read with a failure.
    reader.answer(kReadCard, 0xF0);
    EXPECT_FALSE(phone.wait(200ms).sees("读卡失败"));
    reader.answer(kReadCard, 0x84);
    phone.waitFor("正在读卡....").screenshot("aldun");
    reader.answer(kReadCard, 0xF0);
    phone.waitFor("读卡失败，请重试").back().waitForScreen<ConsumeViewController>();
}

// After a swiped chip the reader refuses the next read: once, and the read is asked for again at once; or every time,
// and the screen leads back to the amount rather than ask for a card. Either way the failure is told once, not again
// for the read that follows it and is refused as well, and the card that the next screen asks for is charged.
TEST_F(AldunPayment, RefusedReadIsAskedForAgainOnceAndThenLeadsBack) {
    for (const int refusals : {1, kEveryAnswer}) {
        cashier.enterAmount("4").reachReader();
        // Set only after the reader screen is reached, so that the key load and first read succeed
        // and the refusal meets the read after the dialog.
        reader.faults.refuse = refusals;
        reader.swipe(cards::debitChip);
        phone.waitFor("芯片卡请插卡").tap("确定");
        expectToldOnce("读卡失败，请重试", 500ms, 5s);
        if (refusals == kEveryAnswer) {
            phone.waitForScreen<ConsumeViewController>();
            // Faults last until cleared, so without this the new attempt would be refused too.
            reader.faults = {};
            phone.keys("4").tap("请刷卡");
            cashier.reachReader();
        }
        phone.waitUntil([&] { return reader.isWaitingForCard(); }, "a read", 5s);
        cashier.present(cards::debitStripe).enterPin(cards::debitStripe.pin).sign();
        phone.tap("提交");
        expectCharged(4'00, cards::debitStripe);
        goHome();
    }
}

TEST_F(AldunPayment, LostChipDataFreeTheScreenInTime) {
    cashier.enterAmount("2.90").reachReader().present(cards::debitChip);
    // Set after the card is presented, so that the answer lost is the one with the chip data. The
    // read must still be pending at 34 s and have failed by about 36 s.
    reader.faults.lose = 1;
    phone.waitFor("正在读卡....").wait(34s);
    EXPECT_TRUE(phone.sees("正在读卡...."));
    phone.waitFor("读卡失败，请重试", 2s).back().waitForScreen<ConsumeViewController>();
    goHome();
    cashier.pay("2.90", cards::debitChip);
    expectCharged(2'90, cards::debitChip);
}

TEST_F(AldunPayment, CardReadWhoseAnswerIsLostIsCalledOffAndAskedForAgain) {
    expectLostSwipeCalledOffAfter(40s, 1, [this] { return reader.exits(); });
}

TEST_F(AldunPayment, ExitWhoseAnswerIsLostIsFollowedByARead) {
    for (const int losses : {2, kEveryAnswer}) expectLostCancelsLeadToARead(losses);
}

TEST_F(AldunPayment, BackCallsOffTheReadersWait) {
    cashier.enterAmount("4").reachReader();
    phone.back().waitForScreen<ConsumeViewController>();
    // Leaving the screen is not enough: the reader itself has to stop waiting for a card.
    phone.waitUntil([&] { return !reader.isWaitingForCard(); }, "the reader to stop waiting", 1s);
    goHome();
    cashier.pay("62.90", cards::debitChip);
    expectCharged(62'90, cards::debitChip);
}

TEST_F(AldunPayment, LostReaderIsSearchedForUntilItIsBack) {
    // A second reader in range under another serial. The search must pass it by and link only the
    // one bound to this account.
    AldunBluetoothReader stranger(world.bluetooth, "AC00000002");
    stranger.setPresent(true);
    cashier.enterAmount("4").reachReader();
    reader.setPresent(false);
    phone.waitForScreen<LanyaViewController>();
    phone.waitFor("正在搜索机具...").screenshot("aldun").wait(130s);
    reader.setPresent(true);
    phone.waitForScreen<BCardConsumeEnterViewController>(70s);
    cashier.present(cards::debitStripe);
    EXPECT_FALSE(stranger.isLinked());

    phone.waitFor("输入密码");
    reader.setPresent(false);
    phone.wait(1s).back().waitFor("机具已断开连接").tap("确定").waitForScreen<LanyaViewController>();
    // Leaving the connect screen ends the search: the reader comes back into range but stays
    // unlinked.
    phone.back();
    reader.setPresent(true);
    phone.wait(130s);
    EXPECT_FALSE(reader.isLinked());
}

TEST_F(AldunPayment, ConnectScreenPassesAConnectedReaderOn) {
    cashier.enterAmount("4").reachReader();
    const int before = reader.commandsAccepted();
    phone.screen()->pop();
    // Two more commands, the key load and the read, show that the card screen was opened anew
    // without the merchant choosing a reader.
    phone.waitUntil([&] { return reader.commandsAccepted() == before + 2; }, "a new key load and read");
    EXPECT_TRUE(phone.screen<BCardConsumeEnterViewController>());
}

}  // namespace
}  // namespace vantelo
