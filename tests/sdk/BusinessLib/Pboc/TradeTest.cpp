#include <gmock/gmock.h>
#include <QFile>

#include "platform/core/QtBytes.h"
#include "platform/core/UserSettings.h"
#include "sandbox/wire/Ciphers.h"
#include "sdk/BusinessLib/Pboc/IssuerScripts.h"
#include "sdk/BusinessLib/Pboc/RecordFile.h"
#include "sdk/BusinessLib/Pboc/TradeOutput.h"
#include "sdk/BusinessLib/State.h"
#include "tests/sdk/BusinessLib/Pboc/KernelRig.h"

namespace vantelo::businesslib::pboc {
namespace {

using sandbox::tlv;

// The three steps of a payment, the issuer's answer and the records.
class Trade : public testing::Test, protected KernelRig {
protected:
    Trade() { insert(); }

    static TradeReply records(ByteView step) { return pboc_trade(TradeKind::Records, step); }
    Bytes script(std::uint8_t tag, const std::vector<Bytes>& commands) const {
        return issuer.script(request, tag, concat("112233"_hex, tag), commands);
    }
    void awaitHost() {
        ASSERT_EQ(authorise(), kOk);
        ASSERT_EQ(pinStep().result, kOk);
    }

    const Bytes unblockPin = "84240000"_hex, setTries = "04DA9F17 07"_hex, putUnknown = "04DA9F99 01"_hex;
};

TEST_F(Trade, PinStepEnciphersTrackAndPinAndLeavesAPrivateRecord) {
    Kernel& k = kernel();
    k.PINkey = "0123456789ABCDEF 1122334455667788"_hex;
    k.ENCRYkey = "FEDCBA9876543210 8877665544332211"_hex;
    k.grandom_pboc = Bytes(18, 0xAA);
    state().gdevicesn_buf = "041100000001";
    ASSERT_EQ(authorise(), kOk);
    sandbox::Tags objects = sandbox::parseTags(pinStep().answer).value();
    EXPECT_EQ(objects[0x5F34], "01"_hex);
    EXPECT_EQ(sandbox::decryptEcb(k.PINkey, objects[0x99]), "06907315FFFFFFFF"_hex);
    EXPECT_EQ(sandbox::decryptEcb(k.ENCRYkey, objects[0x57]),
              resized(concat(k.grandom_pboc, "04110000000100000000"_hex, card.chipData()[0x57], "3B3B"_hex), 56));

    QFile file(privateDataDirectory() + "/a.bin");
    ASSERT_TRUE(file.open(QFile::ReadOnly));
    EXPECT_FALSE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther));
    const QByteArray content = file.readAll();
    EXPECT_EQ(content.size(), 3104 + 256);
    EXPECT_EQ(content.mid(3072, 3).toHex(), "5a0001");
    EXPECT_EQ(content.mid(3104, 34), "\xF7\x02ORDER-0000000000-001" + QByteArray::fromHex("000000001250 260615100000"));
}

TEST_F(Trade, TheResponseCodeAndTheCardDecide) {
    const struct {
        std::string_view code;
        bool cardDeclines;
        std::uint8_t cid;
        TradeRecord::Status status;
    } cases[] = {
        {"00", false, 0x40, TradeRecord::kCompleted},  {"10", false, 0x40, TradeRecord::kCompleted},
        {"05", false, 0x00, TradeRecord::kCompleted},  {"01", false, 0x00, TradeRecord::kCompleted},
        {"00", true, 0x00, TradeRecord::kReversalDue},
    };
    for (const auto& [code, cardDeclines, cid, status] : cases) {
        insert();
        awaitHost();
        chip->declines = cardDeclines;
        const TradeReply reply = hostAnswer(issuer.answer(request, code));
        EXPECT_EQ(reply.result, kOk);
        EXPECT_TRUE(startsWith(reply.answer, "00 9505"_hex));
        EXPECT_EQ(objectsOf(reply)[0x9F27], Bytes{cid}) << code;
        EXPECT_EQ(kernel().store.read(*kernel().store.lastSlot())->status, status) << code;
    }
}

TEST_F(Trade, ScriptsRunAroundTheSecondCryptogramAndAreReported) {
    TradeReply reply = pay("00", [&] { return concat(script(0x72, {setTries}), script(0x71, {unblockPin})); });
    EXPECT_EQ(objectsOf(reply)[0xDF31], "2011223371 2011223372"_hex);
    EXPECT_EQ(chip->registers[0x9F17], "07"_hex);
    Bytes lastInstructions;
    for (const Bytes& command : std::span(chip->commands).last(4)) append(lastInstructions, command[1]);
    EXPECT_EQ(lastInstructions, "82 24 AE DA"_hex);

    const struct {
        std::function<Bytes()> scripts;
        Bytes results;
        std::uint8_t tvrByte;
    } cases[] = {
        {[&] {
             return script(0x71, {unblockPin, putUnknown, setTries});
         },
         "1211223371"_hex, 0x20},
        {[&] { return tlv(0x72, "8605 8424000001"_hex); }, "0000000000"_hex, 0x10},
        {[&] { return concat(script(0x71, std::vector(12, unblockPin)), script(0x72, std::vector(10, setTries))); },
         "2011223371 0000000000"_hex, 0x10},
    };
    for (const auto& [scripts, results, tvrByte] : cases) {
        insert();
        reply = pay("00", scripts);
        EXPECT_EQ(reply.result, kOk);
        EXPECT_EQ(objectsOf(reply)[0xDF31], results);
        EXPECT_EQ(objectsOf(reply)[0x95].at(4), tvrByte);
        EXPECT_EQ(chip->registers[0x9F17], "03"_hex);
    }
}

TEST_F(Trade, AnElectronicCashScriptCannotLoadAboveTheLimit) {
    awaitHost();
    Kernel& k = kernel();
    k.kind = TransactionKind::CashLoad;
    k.terminfo[tag::kCashLimit].set(packedDecimal(4000, 6));
    chip->registers[0x9F79] = Bytes(6);
    for (const auto& [fen, status] : {std::pair(4000, kOk), {4001, kScriptStopped}}) {
        k.sys_val.issuerData = script(0x71, {concat("04DA9F79"_hex, packedDecimal(fen, 6))});
        EXPECT_EQ(deal_issu_script(k), status);
        EXPECT_EQ(chip->registers[0x9F79], packedDecimal(4000, 6));
    }
}

TEST_F(Trade, AWrongArpcBlocksUntilTheReversalIsCleared) {
    awaitHost();
    Bytes forged = issuer.answer(request, "00");
    forged[8] ^= 0x01;
    const TradeReply reply = hostAnswer(forged);
    EXPECT_EQ(reply.result, kCardRefused);
    EXPECT_EQ(objectsOf(reply)[0x95], "8000040840"_hex);
    EXPECT_EQ(sent(kGenerateAc).size(), 1u);
    EXPECT_EQ(kernel().store.read(1)->status, TradeRecord::kReversalDue);
    EXPECT_EQ(authorise(), kReversalPending);

    EXPECT_EQ(records(tradestep::kLastIndex).recordIndex, 1);
    const Bytes record = records(tradestep::kReadRecord).answer;
    ASSERT_TRUE(startsWith(record, concat(1, asBytes("ORDER-0000000000-001"), "000000001250 260615100000"_hex)));
    sandbox::Tags objects = sandbox::parseTags(ByteView(record).subspan(33)).value();
    EXPECT_EQ(objects[0x57].size(), 56u);
    EXPECT_EQ(objects[0x9F26], objectsOf(reply)[0x9F26]);
    EXPECT_EQ(authorise(), kReversalPending);

    EXPECT_EQ(records(tradestep::kClearRecord).result, kOk);
    EXPECT_EQ(records(tradestep::kClearRecord).result, kNothingToReverse);
    EXPECT_EQ(pay().result, kOk);
}

TEST_F(Trade, NothingOfOneCardReachesTheNext) {
    pay("00", [&] { return script(0x72, {setTries}); });
    insert({.data = {{0x5F34, {}}, {0x8C, "9F37 04 91 0A 72 04 9F26 08 5F34 01"_hex}}});
    ASSERT_EQ(authorise(), kOk);
    EXPECT_EQ(toHex(sent(kGenerateAc).at(0)).substr(18), std::string(2 * (23 + 1), '0'));
    pinStep();
    EXPECT_EQ(objectsOf(hostAnswer("8A02 3030"_hex))[0x9F27], "40"_hex);
    EXPECT_TRUE(sent(kExternalAuthenticate).empty() && sent(0xDA).empty());
}

TEST_F(Trade, StepsOutOfTurnAndBadBodiesAreRefused) {
    const Bytes typeQuery = "0000 9C01"_hex;
    EXPECT_EQ(pinStep().result, kOutOfSequence);
    EXPECT_EQ(pboc_trade(TradeKind::ElementQuery, typeQuery).result, kDialogueFailed);
    EXPECT_EQ(pboc_trade(TradeKind{7}, typeQuery).result, kOutOfSequence);
    for (const ByteView step : {ByteView(tradestep::kReadRecord), {tradestep::kLastIndex}, {tradestep::kClearRecord}})
        EXPECT_EQ(records(step).result, kRecordFailure);

    ASSERT_EQ(authorise(), kOk);
    EXPECT_EQ(pboc_trade(TradeKind::ElementQuery, typeQuery).result, 3);
    EXPECT_EQ(pboc_trade(TradeKind::ElementQuery, "0000 9F02FF 9F7406 5F3409"_hex).answer,
              "9F0206000000001250 5F340101"_hex);
    EXPECT_EQ(hostAnswer({}).result, kOutOfSequence);
    EXPECT_EQ(pinStep().result, kOk);
    EXPECT_EQ(pinStep().result, kOutOfSequence);

    const sandbox::Tags pending = request;
    EXPECT_EQ(authorise(99), kReversalPending);
    EXPECT_EQ(pboc_trade(TradeKind::Payment, "0100 01"_hex).result, kHostRefused);
    EXPECT_EQ(pboc_trade(TradeKind::Payment, "0100"_hex).result, kBadHostAnswer);
    EXPECT_EQ(pboc_trade(TradeKind::PaymentWithHeader, "0100 00 0102030405"_hex).result, kBadHostAnswer);
    EXPECT_EQ(hostAnswer(Bytes(510)).result, kFormatError);
    for (const Bytes& malformed :
         {"8A03 303030"_hex, "9108 00"_hex, tlv(0x71, Bytes(254)), "7100 7100 7100 7100 7100 7200 7200 7200 7200"_hex})
        EXPECT_EQ(hostAnswer(malformed).result, kBadHostAnswer);

    // None of that has touched the pending payment.
    const Bytes answer = concat(tradestep::kHostAnswer, 0x00, Bytes(6, 0x8A), issuer.answer(pending, "00"));
    EXPECT_EQ(objectsOf(pboc_trade(TradeKind::PaymentWithHeader, answer))[0x9F27], "40"_hex);
    EXPECT_NE(toHex(sent(kGenerateAc).at(1)).find("3030000000001250"), std::string::npos);
}

TEST_F(Trade, ARecordThatCannotBeSavedFailsTheStep) {
    ASSERT_EQ(authorise(), kOk);
    file_close();
    EXPECT_EQ(pinStep().result, kRecordFailure);

    restart();
    awaitHost();
    file_close();
    EXPECT_EQ(hostAnswer(issuer.answer(request, "00")).result, kRecordFailure);
    restart();
    EXPECT_EQ(records(tradestep::kLastIndex).result, kRecordFailure);
}

TEST_F(Trade, TheRecordCountWrapsToSlotOne) {
    RecordStore& store = kernel().store;
    store.trans_record_num = 10000;
    awaitHost();
    EXPECT_EQ(store.lastSlot(), 1);
    store.trans_record_num = 0;
    store.pboc_record_init();
    EXPECT_TRUE(store.read_reversal());
}

TEST_F(Trade, ObjectsWithoutATrackPassUnchanged) {
    const Bytes prefix(18), objects = tlv(0x9F10, Bytes(0x22 - 3));
    EXPECT_EQ(encry_track2(kernel(), objects, prefix), objects);
    EXPECT_EQ(encry_track2(kernel(), "5705 00"_hex, prefix), std::nullopt);
    EXPECT_EQ(track_to_ascii("62D49F"_hex), "62=49");
}

}  // namespace

}  // namespace vantelo::businesslib::pboc
