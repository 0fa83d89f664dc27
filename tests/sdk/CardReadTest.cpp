#include "platform/core/Configuration.h"
#include "platform/core/QtBytes.h"
#include "sandbox/wire/Ciphers.h"
#include "sandbox/wire/WireSecrets.h"
#include "sdk/BusinessLib/CardGlue.h"
#include "tests/sdk/LibraryBench.h"
#include "tests/support/LogCapture.h"

namespace vantelo::sdk {
namespace {

using namespace sandbox::cards;
using sandbox::Card;
using testing::EndsWith;
using testing::MatchesRegex;

std::string asSwiped(std::string track) {
    std::ranges::replace(track, '=', 'D');
    return track;
}

class CardRead : public LibraryBench {
protected:
    void SetUp() override { connect(); }

    void insert(const Card& card, const QString& params = R"({"amount":12.5})") {
        beginRead(params);
        reader.insert(card);
        ASSERT_EQ(host.nextAnswer().data, R"({"status":"A0"})");
    }

    static sandbox::Tags tagsOf(const QString& package) {
        return sandbox::parseTags(fromHex(opened(package).value()).value()).value();
    }
};

TEST_F(CardRead, SwipeGivesThePanTracksAndPin) {
    for (const Card& card : {debitStripe, creditStripe, debitChip}) {
        const Answer read = swipe(card);
        EXPECT_EQ(read.type, MSG_TYPE_READ_CARD);
        EXPECT_THAT(read.data.toStdString(),
                    MatchesRegex(R"(\{"status":"..","PAN":"[0-9A-F]+","card_tag":0,"card_data":"[0-9A-F]+",)"
                                 R"("track2_data":"[0-9A-F]+","track3_data":"[0-9A-F]+",)"
                                 R"("field_55_data":"","field_non55_data":"","field_23_data":""\})"));
        EXPECT_EQ(read["status"], card.hasChip() ? "58" : "00");
        EXPECT_EQ(opened(read["PAN"]), card.pan);
        EXPECT_EQ(opened(read["track2_data"]), asSwiped(card.track2()));
        EXPECT_EQ(opened(read["track3_data"]), asSwiped(card.track3()));
        EXPECT_EQ(reader.amountFen(), 1250);

        const Answer pin = askWithPin(MSG_TYPE_GET_PIN_INFO, card.pin);
        EXPECT_EQ(pin.type, MSG_TYPE_GET_PIN_INFO);
        EXPECT_EQ(opened(pin["pin_data"]), card.pin);
        EXPECT_EQ(orvek->decryptData(pin["pin_data"]).isNull(), card.pin.empty());
    }
}

// 99.08 holds the bytes of a PIN's tag and length, 57.30 those of a track's, and a float cannot hold 16384.03.
TEST_F(CardRead, ChipPaymentCarriesTheAmountAndTheCardsCryptogram) {
    for (const auto& [yuan, fen] : {std::pair{"99.08", 9908}, {"57.30", 5730}, {"16384.03", 1638403}}) {
        for (const Card& card : {debitChip, creditChip}) {
            const std::string pin = card.isCredit ? "" : "908172";
            insert(card, QString(R"({"trade_type":1,"amount":%1})").arg(yuan));
            const Answer read = askWithPin(MSG_TYPE_IC_CARD_DATA, pin);
            ASSERT_EQ(read.type, MSG_TYPE_IC_CARD_DATA) << yuan;
            const sandbox::Tags field55 = tagsOf(read["field_55_data"]);
            EXPECT_EQ(field55.at(0x9F02), packedDecimal(fen, 6));
            EXPECT_EQ(field55.at(0x9A), "260615"_hex);
            EXPECT_EQ(field55.at(0x9F26), card.cryptogram(field55));
            EXPECT_EQ(opened(read["PAN"]), card.pan);
            EXPECT_EQ(opened(read["pin_data"]), pin);
        }
    }
}

TEST_F(CardRead, ChipFieldsHaveTheFormsThatTheServerExpects) {
    insert(debitChip, R"({"amount":1,"time":"251231235958"})");
    const Answer read = askWithPin(MSG_TYPE_IC_CARD_DATA, "123456");
    EXPECT_THAT(read.data.toStdString(),
                MatchesRegex(R"(\{"PAN":"\w+","card_tag":1,"card_data":"\w+","track2_data":"\w+","track3_data":"\w+",)"
                             R"("field_55_data":"\w+","field_non55_data":"\w+","field_23_data":"\w+",)"
                             R"("pin_data":"\w+","status":"00"\})"));
    const std::string track = ";6217000000005829134=49122200000058300?\x0B";
    EXPECT_EQ(opened(read["track2_data"]), track);
    EXPECT_EQ(orvek->decryptData(read["track2_data"]), toQString(track));
    EXPECT_EQ(opened(read["track3_data"]), "");
    EXPECT_EQ(opened(read["field_23_data"]), "5F340101");
    EXPECT_THAT(opened(read["field_55_data"]).value(), EndsWith("9F3501219F1E080000000100000000"));
    EXPECT_EQ(opened(read["field_non55_data"]),
              "5A0A6217000000005829134F5F3401015728" + toHex(asBytes(track)) + "990806123456FFFFFFFF");
    EXPECT_EQ(reader.requests(Reader::kDebit).front().body, "0000 000000000100 251231235958"_hex);

    const Answer pin = askWithPin(MSG_TYPE_IC_PIN, "654321");
    EXPECT_EQ(pin.type, MSG_TYPE_IC_PIN);
    EXPECT_EQ(opened(pin["pin_data"]), "654321");
}

// The decoder writes every field; the glues are also ready for one that leaves out the PIN or the card's kind.
TEST_F(CardRead, ChipFieldsWithoutAPinOrAKindAreAnsweredAsEachGlueSays) {
    using businesslib::ChipGlue;
    const auto decoded = [](std::string_view missing) {
        businesslib::Json data = businesslib::Json::object();
        const std::pair<const char*, businesslib::Json> fields[] = {
            {"PAN", "6217000000005829134"}, {"card_tag", 1},           {"card_data", "5A0A"},
            {"track2_data", ";62"},         {"track3_data", ""},       {"field_55_data", "9F26"},
            {"field_non55_data", "5A"},     {"field_23_data", "5F34"}, {"pin", "06123456FFFFFFFF"}};
        for (const auto& [key, value] : fields)
            if (key != missing) data.add(key, value);
        return data;
    };
    struct Case {
        std::string_view missing;
        ChipGlue glue;
        std::optional<int> cardTag;  // nothing when the read fails
        std::string pin;
    };
    for (const auto& [missing, glue, cardTag, pin] : {
             Case{"", ChipGlue::Standard, 1, "123456"},
             Case{"pin", ChipGlue::Standard, 1, ""},
             Case{"pin", ChipGlue::Variant, 1, ""},
             Case{"card_tag", ChipGlue::Standard, std::nullopt, ""},
             Case{"card_tag", ChipGlue::Variant, -1, "123456"},
             Case{"PAN", ChipGlue::Variant, std::nullopt, ""},
         }) {
        SCOPED_TRACE(std::string(missing) + (glue == ChipGlue::Variant ? " (variant)" : ""));
        const LogCapture log;
        const auto answer = businesslib::chipCardAnswer(decoded(missing), glue);
        ASSERT_EQ(answer.has_value(), cardTag.has_value());
        if (!answer) continue;
        const businesslib::Json fields = businesslib::c_json_parse(*answer);
        EXPECT_EQ(fields.integer("card_tag"), cardTag);
        EXPECT_EQ(opened(toQString(fields.text("pin_data").value())), pin);
        EXPECT_EQ(opened(toQString(fields.text("PAN").value())), "6217000000005829134");
        EXPECT_EQ(fields.text("status"), "00");
        EXPECT_EQ(log.text().contains("pin == NULL"), missing == "pin");
    }
}

TEST_F(CardRead, IssuersAnswerReachesTheCard) {
    using enum Reader::IssuerAnswer;
    for (const auto& [bankData, expected] : {std::pair{"00", Approve}, {"01", Decline}}) {
        insert(debitChip);
        askWithPin(MSG_TYPE_IC_CARD_DATA, "123456");
        EXPECT_EQ(ask(MSG_TYPE_IC_ISSUER_DATA).code, ERROR_BUSINESSLIB_REQUEST);
        const Answer done = ask(MSG_TYPE_IC_ISSUER_DATA, QString(R"({"bank_data":"%1"})").arg(bankData));
        EXPECT_EQ(done.type, MSG_TYPE_IC_ISSUER_DATA);
        EXPECT_EQ(reader.issuerAnswer(), expected);
        EXPECT_EQ(tagsOf(done["back_data"]).at(0x9F27), expected == Approve ? "40"_hex : "00"_hex);
    }
    EXPECT_EQ(reader.requests(Reader::kDebit).size(), 6);
}

// The phone does not wait for the reader's answer to the issuer's answer, so whatever becomes of that answer must leave
// the reads after it as they would be without it.
class LateAnswer : public CardRead {
protected:
    static constexpr auto kApprove = R"({"bank_data":"00"})";

    void payByChip() {
        insert(debitChip);
        askWithPin(MSG_TYPE_IC_CARD_DATA, debitChip.pin);
    }
    // The issuer's answer, once the reader has heard it.
    void answerTheChip() {
        const std::size_t before = reader.requests(Reader::kDebit).size();
        orvek->exec(MSG_TYPE_IC_ISSUER_DATA, kApprove);
        ASSERT_TRUE(driveUntil([&] { return reader.requests(Reader::kDebit).size() > before; }, 5s));
    }
    // The reader's answer to the card's data cannot be read.
    void expectFailureTold() {
        insert(debitChip);
        orvek->exec(MSG_TYPE_IC_CARD_DATA);
        ASSERT_TRUE(driveUntil([this] { return reader.isWaitingForPin(); }, 15s));
        reader.reply(Reader::kDebit, Reader::kOk, "010203"_hex);
        const Answer failure = host.nextAnswer();
        EXPECT_EQ(failure.type, MSG_TYPE_NONE);
        EXPECT_EQ(failure.code, ERROR_BUSINESSLIB_RECV_MPOS);
    }
    void expectReadGoesOn() {
        insert(debitChip);
        orvek->exec(MSG_TYPE_IC_CARD_DATA);
        ASSERT_TRUE(driveUntil([this] { return reader.isWaitingForPin(); }, 15s));
        reader.enterPin(debitChip.pin);
        const Answer read = host.nextAnswer();
        EXPECT_EQ(read.type, MSG_TYPE_IC_CARD_DATA);
        EXPECT_EQ(opened(read["PAN"]), debitChip.pan);
        EXPECT_EQ(opened(read["pin_data"]), debitChip.pin);
    }
};

TEST_F(LateAnswer, SlowOneIsTheHostsAndWrittenOnce) {
    payByChip();
    reader.faults.delay = 3s;
    const Answer done = ask(MSG_TYPE_IC_ISSUER_DATA, kApprove);
    EXPECT_EQ(done.type, MSG_TYPE_IC_ISSUER_DATA);
    EXPECT_EQ(done["status"], "00");
    reader.faults = {};
    wait(1min);
    EXPECT_EQ(reader.requests(Reader::kDebit).size(), 3);
    EXPECT_TRUE(host.answers.empty());
    expectReadGoesOn();
}

TEST_F(LateAnswer, LostOnesHideNoLaterFailure) {
    for (const int lost : {1, 3}) {
        for (int payment = 0; payment < lost; ++payment) {
            payByChip();
            reader.faults.lose = 1;
            answerTheChip();
            wait(1min);
        }
        EXPECT_TRUE(host.answers.empty());
        for (int failure = 0; failure < 4; ++failure) expectFailureTold();
        expectReadGoesOn();
    }
}

TEST_F(LateAnswer, LostOneHoldsTheNextChipStepOnlyAWhile) {
    payByChip();
    reader.faults.lose = 1;
    answerTheChip();
    const Duration answered = Clock::elapsed();
    expectReadGoesOn();
    const Duration nextDebit = reader.requests(Reader::kDebit).at(3).time;
    EXPECT_GT(nextDebit - answered, 5s);
    EXPECT_LT(nextDebit - answered, 11s);
}

TEST_F(LateAnswer, UnreadableOneIsToldAndSoIsTheNextFailure) {
    payByChip();
    reader.refuseNext(Reader::kDebit, Reader::kOk);
    orvek->exec(MSG_TYPE_IC_ISSUER_DATA, kApprove);
    EXPECT_EQ(host.nextAnswer().code, ERROR_BUSINESSLIB_RECV_MPOS);
    expectReadGoesOn();
    expectFailureTold();
}

// The reader is slow to finish the card's dialogue but quick with what follows, so its answer lands after the next
// card's debit has been asked for. That debit waits for it, and the answer, which nobody awaits any more, is dropped.
TEST_F(LateAnswer, OneLandingInTheNextReadLeavesItAlone) {
    payByChip();
    reader.faults.delay = 3s;
    answerTheChip();
    reader.faults = {};
    const Duration late = reader.requests(Reader::kDebit).back().time + 3s;
    insert(debitChip);
    orvek->exec(MSG_TYPE_IC_CARD_DATA);
    ASSERT_LT(Clock::elapsed(), late);
    ASSERT_TRUE(driveUntil([this] { return reader.isWaitingForPin(); }, 5s));
    EXPECT_GE(reader.requests(Reader::kDebit).at(3).time, late);
    reader.enterPin(debitChip.pin);
    const Answer read = host.nextAnswer();
    EXPECT_EQ(read.type, MSG_TYPE_IC_CARD_DATA);
    EXPECT_EQ(opened(read["PAN"]), debitChip.pan);
    EXPECT_TRUE(host.answers.empty());
    expectFailureTold();
}

// The answer is lost, or lands only once the held step has given way: either way nothing more is sent or told.
TEST_F(LateAnswer, HeldChipStepGivesWayToACancel) {
    for (const bool isLost : {true, false}) {
        const std::size_t before = reader.requests(Reader::kDebit).size();
        payByChip();
        isLost ? void(reader.faults.lose = 1) : void(reader.faults.delay = 3s);
        answerTheChip();
        reader.faults = {};
        const Duration late = reader.requests(Reader::kDebit).back().time + 3s;
        insert(debitChip);
        orvek->exec(MSG_TYPE_IC_CARD_DATA);
        EXPECT_EQ(ask(MSG_TYPE_CANCEL).type, MSG_TYPE_CANCEL);
        ASSERT_LT(Clock::elapsed(), late);
        wait(1min);
        EXPECT_TRUE(host.answers.empty()) << host.answers.front().data.toStdString();
        EXPECT_EQ(reader.requests(Reader::kDebit).size(), before + 3);
        expectReadGoesOn();
    }
}

TEST_F(CardRead, PendingReversalIsClearedBeforeTheDebit) {
    reader.hasPendingReversal = true;
    insert(debitChip);
    EXPECT_EQ(opened(askWithPin(MSG_TYPE_IC_CARD_DATA, "123456")["PAN"]), debitChip.pan);
    EXPECT_EQ(reader.requests(Reader::kReversal).size(), 1);
    EXPECT_EQ(reader.debitedFen(), 1250);
}

TEST_F(CardRead, BalanceInquiryAfterAPaymentHasNoAmount) {
    swipe(debitStripe);
    insert(debitChip, R"({"trade_type":2})");
    askWithPin(MSG_TYPE_IC_CARD_DATA, "123456");
    EXPECT_EQ(reader.tradeType(), 2);
    EXPECT_EQ(reader.amountFen(), 0);
    EXPECT_EQ(reader.debitedFen(), 0);
}

TEST_F(CardRead, AmountIsCutToCentsOrRefused) {
    for (const auto& [yuan, fen] : {std::pair{"0.015", 1LL}, {"0.29", 29}, {"9999999999.99", 999'999'999'999}}) {
        beginRead(QString(R"({"amount":%1})").arg(yuan));
        EXPECT_EQ(ask(MSG_TYPE_CANCEL).data, R"({"status":"00"})");
        EXPECT_EQ(reader.amountFen(), fen);
        EXPECT_FALSE(reader.isWaitingForCard());
    }
    for (const char* params : {"", "{", "{}", R"({"amount":-0.01})", R"({"amount":1e10})", R"({"amount":"5"})"}) {
        EXPECT_EQ(orvek->exec(MSG_TYPE_READ_CARD, params), "") << params;
        const Answer refusal = host.nextAnswer();
        EXPECT_EQ(refusal.type, MSG_TYPE_NONE);
        EXPECT_EQ(refusal.code, ERROR_BUSINESSLIB_REQUEST);
    }
    EXPECT_EQ(reader.requests(Reader::kReadCard).size(), 3);
}

TEST_F(CardRead, EachStepPassesOnOnlyItsOwnReaderStatuses) {
    const struct {
        int type;
        std::uint16_t command;
        Bytes passedOn, others;
    } steps[] = {{MSG_TYPE_READ_CARD, Reader::kReadCard, "5A 92 93 99 A0"_hex, "01 40 91"_hex},
                 {MSG_TYPE_GET_PIN_INFO, Reader::kPin, "5A 92 93 99"_hex, "58 91 A0"_hex},
                 {MSG_TYPE_IC_CARD_DATA, Reader::kDebit, "5A 91 92 93 99"_hex, "58 A0"_hex},
                 {MSG_TYPE_FIRMWARE_INFO, Reader::kFirmwareInfo, "5A"_hex, "92"_hex}};
    for (const auto& [type, command, passedOn, others] : steps) {
        for (const std::uint8_t status : concat(passedOn, others)) {
            reader.refuseNext(command, status);
            const Answer answer = ask(type, R"({"amount":1})");
            const QString expected = std::ranges::count(passedOn, status) ? hexText({&status, 1}) : "01";
            EXPECT_EQ(answer.type, type);
            EXPECT_EQ(answer.data, R"({"status":")" + expected + R"("})");
        }
    }
}

TEST_F(CardRead, ReplayedCardDataIsRefused) {
    const Bytes recorded = fromHexText(swipe(debitStripe).frame).value();
    const auto expectRefusal = [&] {
        reader.transmit(recorded);
        const Answer replay = host.nextAnswer();
        EXPECT_EQ(replay.type, MSG_TYPE_NONE);
        EXPECT_EQ(replay.code, ERROR_BUSINESSLIB_RECV_MPOS);
        EXPECT_EQ(replay.data, "");
    };
    // A new random alone is enough: the work keys are still those of the recording.
    ask(MSG_TYPE_DEVICE_AUTH, R"({"random_num":8,"device_sn":"04110000000100000000"})");
    expectRefusal();
    reader.dropLink();
    ASSERT_TRUE(host.hears("disconnected"));
    connect();
    expectRefusal();
}

TEST_F(CardRead, RepliesTooShortForTheirFieldsAreRefused) {
    for (const std::uint16_t command : {Reader::kReadCard, Reader::kPin, Reader::kFirmwareInfo, Reader::kDebit}) {
        reader.reply(command, Reader::kOk, "010203"_hex);
        EXPECT_EQ(host.nextAnswer().code, ERROR_BUSINESSLIB_RECV_MPOS) << std::hex << command;
    }
}

TEST_F(CardRead, PinIsTypedOnThePhoneForAReaderWithoutKeypad) {
    for (reader.model = 6; reader.model >= 4; --reader.model)
        EXPECT_EQ(ask(MSG_TYPE_FIRMWARE_INFO).data, QString(R"({"status":"00","device_type":%1})").arg(reader.model));
    const QString returned = orvek->exec(MSG_TYPE_GET_PIN_INFO, R"({"pin":"246810"})");
    const Answer pin = host.nextAnswer(0s);
    EXPECT_EQ(opened(pin["pin_data"]), "246810");
    EXPECT_EQ(pin.data, returned);
    EXPECT_EQ(pin.frame, returned);
    for (const char* params : {"", R"({"pin":"12345"})", R"({"pin":123456})"})
        EXPECT_EQ(ask(MSG_TYPE_GET_PIN_INFO, params).data, R"({"status":"11","pin_data":null})");
    EXPECT_TRUE(reader.requests(Reader::kPin).empty());
}

TEST_F(CardRead, EncryptTypeChoosesTheKeyOfThePackages) {
    const QString key = "00112233445566778899aabbccddeeff", pan = toQString(debitStripe.pan);
    orvek->setEncryptMode(ENCRYPT_TYPE_NONE, {});
    EXPECT_EQ(swipe(debitStripe)["PAN"], pan);
    orvek->setEncryptMode(ENCRYPT_TYPE_INIT_KEY, "");
    EXPECT_EQ(sandbox::openCardPackage(swipe(debitStripe)["PAN"].toStdString(), Bytes(16)), debitStripe.pan);
    orvek->setEncryptMode(ENCRYPT_TYPE_INIT_KEY, key);
    EXPECT_EQ(orvek->decryptData(swipe(debitStripe)["PAN"], key), pan);
    orvek->setEncryptMode(ENCRYPT_TYPE_FIXED_KEY, key);
    EXPECT_EQ(orvek->decryptData(swipe(debitStripe)["PAN"], key.chopped(1)), pan);

    orvek->setEncryptMode(ENCRYPT_TYPE_INIT_KEY, R"(","type":0,"x":")");
    EXPECT_EQ(ask(MSG_TYPE_READ_CARD, R"({"amount":1})").code, ERROR_BUSINESSLIB_REQUEST);
}

TEST_F(CardRead, PackageThatDoesNotOpenGivesNothing) {
    const auto sealed = [](const Bytes& clear) {
        return hexText(sandbox::encryptEcb(sandbox::library::demoKeys().fixed, clear));
    };
    EXPECT_EQ(orvek->decryptData(sealed("01 AA 0004 31323334"_hex)), "1234");
    for (const QString& package : {sealed("01 AA 0005 31323334"_hex), sealed("FF AA 0004 31323334"_hex),
                                   sealed("01 AA 0004 313233E4"_hex), QString("ABC"), QString(""), QString()})
        EXPECT_TRUE(orvek->decryptData(package).isNull()) << package.toStdString();
}

TEST_F(CardRead, LogHoldsNoCardDataAndNoKey) {
    const LogCapture log;
    const sandbox::WireSecrets wire;
    const QString initKey = "00112233445566778899aabbccddeeff";
    connect();
    orvek->setEncryptMode(ENCRYPT_TYPE_NONE, initKey);
    swipe(debitStripe);
    askWithPin(MSG_TYPE_GET_PIN_INFO, "975310");
    insert(debitChip);
    askWithPin(MSG_TYPE_IC_CARD_DATA, "975310");

    EXPECT_TRUE(log.text().contains("TMK:") && log.text().contains(" track2 = ") && log.text().contains("Response:"));
    for (const std::string& secret :
         {debitStripe.pan, debitChip.pan, debitStripe.track2().substr(20), debitStripe.track3().substr(22, 20),
          std::string("975310"), initKey.toStdString()})
        EXPECT_FALSE(log.reveals(secret)) << secret;
    for (const char* name : {"fixedKey", "rootAuthKey", "rootMasterKey", "rootAppKey", "deployKey"})
        EXPECT_FALSE(log.reveals(Configuration::text(QString("library/") + name).toStdString())) << name;
    for (const auto& [tag, key] : reader.workKeys()) EXPECT_FALSE(log.reveals(key));
    for (const Bytes& key : reader.tmks) EXPECT_FALSE(log.reveals(key));
    EXPECT_FALSE(log.reveals(reader.authKey));
    // Nor any challenge, cryptogram, MAC or key that the reader and the servers' ciphers saw.
    EXPECT_FALSE(wire.seen().empty());
    EXPECT_THAT(log.linesRevealing(wire.seen()), testing::IsEmpty());
}

}  // namespace
}  // namespace vantelo::sdk
