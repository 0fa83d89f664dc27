#pragma once

#include <QDir>

#include "app/payment/BCardConsumeEnterViewController.h"
#include "app/payment/BCardInfoModel.h"
#include "app/payment/ConsumeViewController.h"
#include "app/records/PayDetailVC.h"
#include "platform/core/UserSettings.h"
#include "sandbox/wire/WireSecrets.h"
#include "tests/support/Cashier.h"
#include "tests/support/Journey.h"
#include "tests/support/LogCapture.h"

namespace vantelo {

// A merchant on the home screen, with their reader at hand.
template <class Reader, const char* login, const char* serial>
class PaymentJourney : public Journey {
protected:
    void SetUp() override {
        reader.setPresent(true);
        logIn(login);
    }

    QList<QJsonObject> transactions() const { return server.requests("DoTrans.action"); }
    QString sent(const QString& key) const { return transactions().last()[key].toString(); }

    // Ends on the slip.
    void expectCharged(std::int64_t fen, const sandbox::Card& card) {
        phone.waitForScreen<PayDetailVC>();
        phone.waitFor(sandbox::yuanText(fen) + "元");
        ASSERT_FALSE(server.ledger().empty());
        EXPECT_EQ(server.ledger().back().amountFen, fen);
        EXPECT_EQ(server.ledger().back().pan.toStdString(), card.pan);
    }

    // Leaving while the payment is uploaded, the merchant is first told that only the bills know its outcome.
    void goHome() {
        if (phone.back().sees(ViewController::unknownOutcome().message)) phone.tap("确定");
        phone.waitForScreen<mainViewController>();
    }

    // The answer to a swipe is lost on the line, as often as a reader that repeats it sends it. Until the time that
    // the screen allows, nothing happens; then it says once that the read failed, cancels it, and waits for a card
    // again.
    void expectLostSwipeCalledOffAfter(Duration patience, int losses, const std::function<int()>& cancels) {
        cashier.enterAmount("3").reachReader();
        const Duration asked = Clock::elapsed();
        reader.faults.lose = losses;
        reader.swipe(sandbox::cards::debitStripe);
        phone.wait(asked + patience - 2s - Clock::elapsed());
        EXPECT_FALSE(phone.sees("读卡失败"));
        EXPECT_EQ(cancels(), 0);
        // Once, though a driver may say that the reader did not answer a little before the screen's own time.
        EXPECT_EQ(phone.timesShown("读卡失败", 12s), 1);
        cashier.present(sandbox::cards::debitStripe).enterPin(sandbox::cards::debitStripe.pin).sign();
        phone.tap("提交");
        expectCharged(3'00, sandbox::cards::debitStripe);
        EXPECT_EQ(cancels(), 1);
    }

    // The reader's answers are lost from a swipe on: so many of them, or all of them for ten minutes, the answers to
    // the cancels that give the reads up and to the reads after them as well. The merchant is told, and once the line
    // is sound a card is read: on the same screen, or on the next where the cancel leads back.
    void expectLostCancelsLeadToARead(int losses) {
        cashier.enterAmount("3").reachReader();
        reader.faults.lose = losses;
        reader.swipe(sandbox::cards::debitStripe);
        EXPECT_GT(phone.timesShown("读卡失败", losses == kEveryAnswer ? 10min : 4min), 0);
        reader.faults = {};
        if (phone.screen<ConsumeViewController>()) {
            goHome();
            cashier.enterAmount("3").reachReader();
        }
        // The read that runs may be the one given up last; so long, at most, for the next one.
        phone.waitUntil([this] { return reader.isWaitingForCard(); }, "a read", 3min);
        cashier.present(sandbox::cards::debitStripe).enterPin(sandbox::cards::debitStripe.pin).sign();
        phone.tap("提交");
        expectCharged(3'00, sandbox::cards::debitStripe);
        phone.back().waitForScreen<mainViewController>();
    }
    static constexpr int kEveryAnswer = 1'000'000;

    // Sent to the background as the chip goes in, the app stops the sound, and the link refuses every command until a
    // screen opens it again. Once the app is back in front the merchant is told, once, that the read failed, for as
    // long as any failure is shown, and only then does the screen open the link and wait for the card again: so
    // however often the app goes and comes back, the card that is inserted anew is read and charged.
    void expectRefusedReadIsAskedForAgainInFront(Duration failureTime) {
        cashier.enterAmount("3").reachReader();
        for (int absence = 0; absence < 3; ++absence) {
            cashier.present(sandbox::cards::debitChip);
            world.appState.setInBackground(true);
            EXPECT_EQ(phone.timesShown("读卡失败", 3s), 0);
            world.appState.setInBackground(false);
            phone.waitFor("读卡失败，请重试", 2s);
            const Duration told = Clock::elapsed();
            for (; phone.sees("读卡失败"); phone.wait(10ms)) EXPECT_FALSE(reader.isWaitingForCard());
            EXPECT_GE(Clock::elapsed() - told, failureTime - 50ms);
            EXPECT_EQ(phone.timesShown("读卡失败", 20s), 0);
            EXPECT_TRUE(phone.screen<BCardConsumeEnterViewController>());
        }
        cashier.present(sandbox::cards::debitChip).enterPin(sandbox::cards::debitChip.pin).sign();
        phone.tap("提交");
        expectCharged(3'00, sandbox::cards::debitChip);
    }

    // The link refuses the chip's dialogue in front, here for want of the microphone, and again the read it is opened
    // anew for: it will not carry one, so the screen tells the failure and leads back to the amount, rather than
    // asking for a card that it cannot read. The next payment is read once the link carries again.
    void expectLinkThatStaysRefusedLeadsBack() {
        cashier.enterAmount("3").reachReader();
        world.jack.deniesMicrophone = true;
        reader.insert(sandbox::cards::debitChip);
        phone.waitFor("读卡失败，请重试").waitForScreen<ConsumeViewController>();
        world.jack.deniesMicrophone = false;
        phone.keys("3").tap("请刷卡");
        cashier.reachReader().present(sandbox::cards::debitChip).enterPin(sandbox::cards::debitChip.pin).sign();
        phone.tap("提交");
        expectCharged(3'00, sandbox::cards::debitChip);
    }

    // Within the time given a failure is told, and only once: it comes into view, stays no longer than one failure is
    // shown, and is not shown again over the next 20 s. A second notice close behind the first is caught either way.
    void expectToldOnce(const QString& text, Duration failureTime, Duration within) {
        phone.waitFor(text, within);
        const Duration told = Clock::elapsed();
        while (phone.sees(text)) phone.wait(10ms);
        EXPECT_LE(Clock::elapsed() - told, failureTime + 50ms);
        EXPECT_EQ(phone.timesShown(text, 20s), 0);
    }

    void expectNoTraceOf(const sandbox::Card& card, const LogCapture& log) {
        QByteArray stored;
        for (const QFileInfo& entry : QDir(privateDataDirectory()).entryInfoList(QDir::Files))
            if (QFile file(entry.filePath()); file.open(QFile::ReadOnly)) stored += file.readAll();
        ASSERT_TRUE(stored.contains(serial));
        for (const std::string& secret : {card.pan, card.track2().substr(card.pan.size() + 1), card.pin,
                                          sent("pin").toStdString(), sent("track2").toStdString()}) {
            EXPECT_FALSE(log.reveals(secret)) << secret;
            EXPECT_FALSE(stored.contains(secret.c_str())) << secret;
        }
        EXPECT_TRUE(BCardInfoModel::shareInterface().dSignImg.isEmpty());
        // Nor of any key, cryptogram, MAC, challenge, PIN block or track that passed between the phone, the reader
        // and the servers, from the login on.
        EXPECT_FALSE(wire.seen().empty());
        EXPECT_THAT(log.linesRevealing(wire.seen()), testing::IsEmpty());
    }

    const sandbox::WireSecrets wire;
    sandbox::Account& account = *server.account(login);
    Reader& reader = world.reader<Reader>(serial);
    Cashier cashier{phone, reader};
};

}  // namespace vantelo
