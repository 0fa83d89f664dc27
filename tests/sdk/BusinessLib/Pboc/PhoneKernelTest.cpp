#include "platform/core/QtBytes.h"
#include "sdk/BusinessLib/Dispatcher.h"
#include "sdk/BusinessLib/Pboc/Trade.h"
#include "tests/sdk/LibraryBench.h"
#include "tests/support/LogCapture.h"

namespace vantelo::businesslib::pboc {
namespace {

using sandbox::cards::creditChip;
using sandbox::cards::debitChip;

// Work mode 5, from the facade to the chip in the simulated reader.
class PhoneKernel : public sdk::LibraryBench {
protected:
    void SetUp() override {
        start(ENCRYPT_TYPE_NONE, "", TEST_MODE_EX_MPOS);
        connect();
        const QString serial = ask(MSG_TYPE_GET_DEVICE_INFO)["device_sn"];
        ASSERT_EQ(ask(MSG_TYPE_DEVICE_AUTH, QString(R"({"device_sn":"%1","random_num":8})").arg(serial))["status"],
                  "00");
        const QString keys = R"({"device_sn":"%1","pin_key_request":17,"mac_key_request":18,"encrypt_key_request":19})";
        ASSERT_EQ(ask(MSG_TYPE_SYNC_WORK_KEYS, keys.arg(serial))["status"], "00");
    }

    void insert(const sandbox::Card& card) {
        beginRead(R"({"amount":99.08})");
        reader.insert(card);
    }
    // The work is done while the kernel waits for the chip's answer to GET PROCESSING OPTIONS.
    void duringDialogue(Work work) {
        reader.chip->tamper = [this, work](ByteView command, Bytes&) {
            if (command[1] == 0xA8) RunLoop::main().post(host, work);
        };
    }
    static sandbox::Tags objectsIn(const QString& hex) {
        return sandbox::parseTags(fromHex(hex.toStdString()).value()).value();
    }
    Answer approve(const sandbox::Card& card, const sandbox::Tags& request) {
        const QString data = toQString(toHex(sandbox::ChipIssuer(card).answer(request, "00")));
        return ask(MSG_TYPE_IC_ISSUER_DATA, QString(R"({"bank_data":"00%1"})").arg(data));
    }
    void expectPayment(const sandbox::Card& card) {
        insert(card);
        const Answer read = host.nextAnswer();
        ASSERT_EQ(read.type, MSG_TYPE_IC_CARD_DATA);
        EXPECT_EQ(read["status"], "00");
        EXPECT_EQ(read["PAN"].toStdString(), card.pan);
        EXPECT_THAT(read["track2_data"].toStdString(), testing::StartsWith(';' + card.track2() + '?'));
        EXPECT_EQ(read["pin_data"], "907315");
        sandbox::Tags request = objectsIn(read["card_data"]);
        EXPECT_TRUE(sandbox::ChipIssuer(card).verifies(request));
        EXPECT_EQ(concat(request[0x9F02], request[0x9A], request[0x9F27]), "000000009908 260615 80"_hex);

        const Answer completed = approve(card, request);
        ASSERT_EQ(completed.type, MSG_TYPE_IC_ISSUER_DATA);
        EXPECT_EQ(completed["status"], "00");
        EXPECT_EQ(objectsIn(completed["back_data"])[0x9F27], "40"_hex);
    }
};

TEST_F(PhoneKernel, TwoCardsPayInTurnAndTheLogKeepsTheirSecrets) {
    const LogCapture log;
    expectPayment(debitChip);
    expectPayment(creditChip);
    EXPECT_TRUE(log.text().contains("apdu 80AE8000"));
    for (const std::string& secret : {debitChip.pan, creditChip.pan, std::string("907315")})
        EXPECT_FALSE(log.reveals(secret));
    const Answer swiped = swipe(sandbox::cards::debitStripe);
    EXPECT_EQ(swiped.type, MSG_TYPE_READ_CARD);
    EXPECT_EQ(swiped["status"], "00");
}

TEST_F(PhoneKernel, TheReaderFetchesTheResponsesOfAT0Chip) {
    reader.chipProfile.speaksT0 = true;
    expectPayment(debitChip);
    EXPECT_THAT(reader.chip->commands, testing::Contains("00C00000 15"_hex));
}

TEST_F(PhoneKernel, ADeclineClosesThePaymentEvenWithoutItsCard) {
    insert(debitChip);
    host.nextAnswer();
    reader.chip.reset();
    EXPECT_EQ(ask(MSG_TYPE_IC_ISSUER_DATA, R"({"bank_data":"008A023035"})")["status"], "00");
    expectPayment(creditChip);
}

TEST_F(PhoneKernel, APendingPaymentRefusesFurtherReadsAndStillCompletes) {
    insert(debitChip);
    const sandbox::Tags request = objectsIn(host.nextAnswer()["card_data"]);
    EXPECT_EQ(ask(MSG_TYPE_IC_CARD_DATA, R"({"amount":1})").code, ERROR_BUSINESSLIB_REQUEST);
    EXPECT_EQ(ask(MSG_TYPE_IC_PIN).code, ERROR_BUSINESSLIB_REQUEST);
    EXPECT_EQ(ask(MSG_TYPE_IC_ISSUER_DATA).code, ERROR_BUSINESSLIB_REQUEST);
    EXPECT_EQ(approve(debitChip, request)["status"], "00");
}

TEST_F(PhoneKernel, ModeFourReadsTheChipOnRequest) {
    expectPayment(debitChip);
    businesslib_init(R"({"work_mode":4})");
    EXPECT_EQ(ask(MSG_TYPE_IC_CARD_DATA, "{}").code, ERROR_BUSINESSLIB_REQUEST);
    sandbox::Tags request = objectsIn(ask(MSG_TYPE_IC_CARD_DATA, R"({"amount":12.345})")["card_data"]);
    EXPECT_EQ(request[0x9F02], "000000001234"_hex);
    EXPECT_EQ(approve(debitChip, request)["status"], "00");
}

TEST_F(PhoneKernel, ModeFourLeavesThePinRequestToTheReader) {
    expectPayment(debitChip);
    businesslib_init(R"({"work_mode":4})");
    const Answer refused = ask(MSG_TYPE_IC_PIN);
    EXPECT_EQ(reader.requests(Reader::kDebit).at(0).body, "00 01"_hex);
    EXPECT_EQ(refused.type, MSG_TYPE_IC_CARD_DATA);
    EXPECT_EQ(refused["status"], "91");  // The reader has begun no debit of its own.

    // Its reversal is read first, and then the kernel starts the payment with the amount that it has kept.
    reader.refuseNext(Reader::kDebit, Reader::kReversalPending);
    const Answer read = ask(MSG_TYPE_IC_PIN);
    EXPECT_EQ(reader.requests(Reader::kReversal).size(), 1u);
    ASSERT_EQ(read.type, MSG_TYPE_IC_CARD_DATA);
    sandbox::Tags request = objectsIn(read["card_data"]);
    EXPECT_EQ(concat(request[0x9F02], request[0x9F36]), "000000009908 0002"_hex);
    EXPECT_EQ(objectsIn(approve(debitChip, request)["back_data"])[0x9F27], "40"_hex);
}

TEST_F(PhoneKernel, StrayRepliesDoNotBringBackTheLastCard) {
    expectPayment(debitChip);
    const std::size_t commands = reader.chip->commands.size();
    EXPECT_EQ(ask(MSG_TYPE_IC_CARD_DATA, "{}").code, ERROR_BUSINESSLIB_REQUEST);
    for (const Bytes& frame : {Reader::replyFrame(Reader::kDebit, Reader::kOk, "02 5A0162"_hex),
                               Reader::replyFrame(Reader::kReversal, Reader::kRefused)})
        EXPECT_FALSE(businesslib_recv_mpos(frame).ok());
    EXPECT_EQ(reader.chip->commands.size(), commands);
}

TEST_F(PhoneKernel, CardDataThatDoesNotDecodeIsAFailure) {
    insert(debitChip);
    reader.chip->tamper = [](ByteView command, Bytes& response) {
        if (command[1] == 0xAE) response = "800B 80 0001 1122334455667788 9000"_hex;  // No issuer application data.
    };
    EXPECT_EQ(host.nextAnswer().code, ERROR_BUSINESSLIB_RECV_MPOS);
}

TEST_F(PhoneKernel, ASilentReaderTimesOutOnceAndItsLateReplyIsDropped) {
    insert(debitChip);
    reader.faults.delay = 15s;
    const Duration start = Clock::elapsed();
    EXPECT_EQ(host.nextAnswer().code, ERROR_BUSINESSLIB_RECV_MPOS);
    EXPECT_LT(Clock::elapsed() - start, 11s);
    EXPECT_EQ(reader.requests(Reader::kApdu).size(), 1u);
    EXPECT_EQ(host.nextAnswer().type, 0);

    reader.faults.delay = 0s;
    expectPayment(debitChip);
}

TEST_F(PhoneKernel, ALostLinkEndsTheDialogueAtOnce) {
    insert(debitChip);
    duringDialogue([this] { reader.setPresent(false); });
    const Duration start = Clock::elapsed();
    EXPECT_EQ(host.nextAnswer().code, ERROR_BUSINESSLIB_RECV_MPOS);
    EXPECT_LT(Clock::elapsed() - start, 5s);
    EXPECT_TRUE(host.hears("disconnected"));
}

TEST_F(PhoneKernel, ARequestDuringTheDialogueIsRefusedAndDoesNotDisturbIt) {
    insert(debitChip);
    businesslib_init(R"({"work_mode":4})");
    duringDialogue([this] {
        orvek->exec(MSG_TYPE_IC_CARD_DATA, R"({"amount":1})");
        orvek->exec(MSG_TYPE_IC_PIN);
    });
    EXPECT_EQ(host.nextAnswer().code, ERROR_BUSINESSLIB_REQUEST);
    EXPECT_EQ(host.nextAnswer().code, ERROR_BUSINESSLIB_REQUEST);
    EXPECT_EQ(objectsIn(host.nextAnswer()["card_data"])[0x9F02], "000000009908"_hex);
}

TEST_F(PhoneKernel, TheFacadeMayEndDuringTheDialogue) {
    insert(debitChip);
    duringDialogue([this] { orvek.reset(); });
    EXPECT_EQ(host.nextAnswer().type, 0);
    EXPECT_EQ(pboc_trade(TradeKind::Records, tradestep::kLastIndex).result, kRecordFailure);
}

}  // namespace

}  // namespace vantelo::businesslib::pboc
