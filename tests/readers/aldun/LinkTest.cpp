#include "platform/core/Configuration.h"
#include "readers/aldun/bluetooth/ADBluetoothController.h"
#include "readers/aldun/protocol/Frames.h"
#include "tests/readers/aldun/BluetoothBench.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Stream.h"

namespace vantelo::aldun {
namespace {

using namespace sandbox;
using testing::ElementsAre;
using testing::StartsWith;

using AldunLink = BluetoothBench;

TEST_F(AldunLink, ChipCardIsReadFromSearchToFieldFiftyFiveAndTheLogGivesNothingAway) {
    const LogCapture log;
    screen.onFound = [&](const QString& identifier, const QString&) {
        EXPECT_EQ(facade.openDevice(identifier, &screen, 10000), 0);
    };
    facade.searchDevices(&screen, 5000);
    EXPECT_THAT(screen.heard(10s), ElementsAre("found AC00000001", "searched"));
    beginRead();
    EXPECT_EQ(screen.record.command, RetData::kKeyLoadCommand);
    reader.insert(cards::debitChip);

    EXPECT_THAT(screen.heard(60s), ElementsAre("busy", "card 1"));
    EXPECT_THAT(screen.loops, ElementsAre("main", "main", "aldun.reply", "aldun.reply", "aldun.reply", "main"));
    EXPECT_EQ(reader.amountFen(), 1250);
    EXPECT_EQ(reader.badMacs(), 0);
    const DecodedCard& card = screen.card;
    EXPECT_EQ(card.cardNumber.toStdString(), cards::debitChip.pan);
    EXPECT_EQ(decipherAldunTracks(card.encTracks).value().track2, cards::debitChip.track2());
    EXPECT_EQ(card.emvDataInfo, hexText(reader.field55(), HexCase::Lower));
    EXPECT_EQ(card.cardserial, "01");
    EXPECT_EQ(card.randomNumber, "");

    EXPECT_TRUE(log.text().contains("02a0"));
    for (const Bytes& secret : {kAldunWorkingKey, reader.masterKey, reader.field55(), ADHexToBin(card.encTracks)})
        EXPECT_FALSE(log.reveals(ByteView(secret).first(8)));
    EXPECT_FALSE(log.reveals(cards::debitChip.pan));
}

TEST_F(AldunLink, SwipesGiveBothTracksAndTellAChipCard) {
    open();
    beginRead();
    reader.swipe(cards::debitChip);
    EXPECT_THAT(screen.heard(), ElementsAre("card 2"));
    beginRead();
    reader.swipe(cards::debitStripe);
    EXPECT_THAT(screen.heard(), ElementsAre("card 0"));

    const AldunTracks tracks = decipherAldunTracks(screen.card.encTracks).value();
    EXPECT_EQ(tracks.track2, cards::debitStripe.track2());
    EXPECT_EQ(tracks.track3, cards::debitStripe.track3());
    EXPECT_FALSE(decipherAldunTracks(screen.card.encTracks, Bytes(16, 0x42)));
}

TEST_F(AldunLink, MasterKeyMustMatchInAllSixteenBytes) {
    open();
    Configuration::set("aldun/commandMacKey", "3f9d00b6e87a41c5d0b39e6f2a4c817d");
    loadKeys();
    EXPECT_THAT(screen.heard(), ElementsAre("record 0210 05"));
    EXPECT_TRUE(reader.dataKey().empty());

    reader.masterKey[2] = 0;
    loadKeys();
    EXPECT_THAT(screen.heard(), ElementsAre("record 0210 00"));
}

TEST_F(AldunLink, SilenceIsReportedOnceFiveSecondsAfterTheReadersTime) {
    open();
    reader.faults.silent = true;
    loadKeys();
    runFor(1s);
    facade.stat_DezErezor(payment());
    EXPECT_THAT(screen.heard(35s - 1ms), ElementsAre());
    EXPECT_THAT(screen.heard(1ms), ElementsAre("timeout"));
    EXPECT_THAT(screen.heard(300s), ElementsAre());

    facade.setDeviceKind(-1);
    loadKeys();
    EXPECT_THAT(screen.heard(9s), ElementsAre("no record -3"));
}

TEST_F(AldunLink, AfterWaitingOnlyTheReaderTimesTheReadOutAndExitEndsIt) {
    open();
    beginRead();
    EXPECT_THAT(screen.heard(300s), ElementsAre("timeout"));
    beginRead();
    facade.Request_Exit();
    EXPECT_THAT(screen.heard(300s), ElementsAre("record 0907 00"));
    EXPECT_EQ(reader.lastCommand().size(), 775);
    EXPECT_EQ(toHex(reader.lastCommand()).substr(0, 20), "0009070A030101000102");
}

TEST_F(AldunLink, LinkLossEndsTheWaitAndASearchFromItsReportOpensTheSecondReader) {
    AldunBluetoothReader stranger(air, "AC00000007"), spare(air, "AC00000002");
    stranger.setPresent(true);
    spare.setPresent(true);
    open();
    reader.faults.silent = true;
    facade.stat_DezErezor(payment());
    screen.afterError = [&] { facade.searchDevices(&screen, 5000); };
    screen.onFound = [&](const QString& identifier, const QString& name) {
        if (name == spare.serial()) facade.openDevice(identifier, &screen, 10000);
    };
    reader.setPresent(false);
    EXPECT_THAT(screen.heard(300s),
                ElementsAre(StartsWith("error 6"), "found AC00000007", "found AC00000002", "searched"));

    // A new search empties the list of devices, and the link must not depend on it.
    screen.onFound = {};
    facade.searchDevices(nullptr, 5000);
    beginRead();
    EXPECT_TRUE(spare.isWaitingForCard());
    EXPECT_FALSE(stranger.isLinked());
}

TEST_F(AldunLink, SearchReportsNamedDevicesAndAnEarlyStopLeavesNoScan) {
    AldunBluetoothReader nameless(air, "AC00000002");
    nameless.advertisement.localName = QString();
    nameless.setPresent(true);
    reader.peripheral.name = "Module";
    facade.searchDevices(&screen, 999);
    EXPECT_THAT(screen.heard(10s), ElementsAre("searched"));

    facade.searchDevices(&screen, 2000);
    facade.searchDevices(&screen, 5000);
    EXPECT_THAT(screen.heard(4s), ElementsAre("found AC00000001(Module)"));
    EXPECT_THAT(screen.heard(10s), ElementsAre("searched"));
    EXPECT_EQ(facade.openDevice(reader.peripheral, &screen, 10000), 0);
}

TEST_F(AldunLink, ACentralOfItsOwnHandsItsRepliesToTheFacade) {
    ADBluetoothController& own = ADBluetoothController::getInstance();
    ASSERT_EQ(&own, &ADBluetoothController::getInstance());
    ASSERT_NE(&own, &facade.controller());
    own.open();
    ASSERT_EQ(own.openDevice(reader.peripheral.identifier, &screen, 10000), 0);
    facade.setCommunication(&screen);
    own.sendTransparentData(hexToBytes(appendCommandMac("000200040000", reader.masterKey).value()));
    EXPECT_THAT(screen.heard(), ElementsAre("ksn 41433030303030303031", "version V1.0.07"));
    EXPECT_FALSE(facade.isConnected());
}

TEST_F(AldunLink, OpenGivesUpAfterThreeAttemptsAndCloseReportsTwice) {
    const Duration start = Clock::elapsed();
    EXPECT_EQ(facade.openDevice("no such reader", &screen, 10000), -1);
    EXPECT_EQ(Clock::elapsed() - start, 33s);
    facade.closeDevice();
    EXPECT_THAT(screen.heard(), ElementsAre());

    for (int round = 0; round < 2; ++round) {
        open();
        beginRead();
        facade.closeDevice();
        EXPECT_THAT(screen.heard(60s), ElementsAre("error 0", "closed"));
        EXPECT_FALSE(facade.isConnected());
    }
    open();
    air.setState(BluetoothState::PoweredOff);
    EXPECT_THAT(screen.heard(), testing::Contains("error 14 从控制中心关掉了蓝牙"));
    EXPECT_FALSE(facade.isConnected());
}

TEST_F(AldunLink, AListenerThatIsGoneIsNotCalled) {
    open();
    auto leaving = std::make_unique<Screen>();
    facade.setCommunication(leaving.get());
    loadKeys();
    leaving.reset();
    EXPECT_THAT(screen.heard(), ElementsAre());
    EXPECT_EQ(facade.communication(), nullptr);
}

TEST_F(AldunLink, ReplySplitAtAnyByteDecodesAlike) {
    open();
    beginRead();
    reader.insert(cards::creditChip);
    screen.heard();
    const DecodedCard whole = screen.card;
    const Bytes frame = ADHexToBin(whole.QTPlayReadBuf);
    for (std::size_t at = 1; at < frame.size(); ++at) {
        reader.notify(reader.kNotify, ByteView(frame).first(at));
        reader.notify(reader.kNotify, ByteView(frame).subspan(at));
        ASSERT_THAT(screen.heard(), ElementsAre("card 1")) << at;
        ASSERT_EQ(screen.card.encTracks + screen.card.emvDataInfo, whole.encTracks + whole.emvDataInfo);
    }

    const ByteView data = ByteView(frame).subspan(9, frame.size() - 10);
    for (std::size_t size = 0; size < data.size(); ++size) {
        reader.answer(0x02A0, 0, data.first(size));
        ASSERT_THAT(screen.heard(), ElementsAre("error -1 数据长度错误")) << size;
    }
}

const Bytes kWaitingReply = AldunReader::replyFrame(0x0230, 0),
            kCardReply = AldunReader::replyFrame(0x02A0, 0, Bytes(90, 7));
const Bytes kKeysReply = AldunReader::replyFrame(0x0210, 0, "0102"_hex);
constexpr std::size_t kLengthHigh = 1, kLengthLow = 2;

TEST(AldunReplyFrames, DamagedLengthKeepsBackNoReplyBehindIt) {
    const Stream streams[] = {
        Stream("a length damaged upwards within the stream")
            .noise(flipped(kWaitingReply, kLengthLow, 4))
            .frame(kCardReply)
            .frame(kKeysReply),
        Stream("a length that claims more than will come")
            .noise(flipped(kWaitingReply, kLengthHigh, 1))
            .frame(kCardReply)
            .frame(kWaitingReply)
            .frame(kKeysReply),
        Stream("a length damaged downwards").noise(flipped(kCardReply, kLengthLow, 5)).frame(kKeysReply),
        Stream("a damaged reply among sound ones")
            .frame(kWaitingReply)
            .noise(flipped(kCardReply, 40, 0))
            .frame(kCardReply)
            .noise("0102"_hex),
    };
    for (const Stream& stream : streams) {
        Stream(stream).inPiecesOfItsOwn().expectEachFrameAtOnce([] {
            return [assembler = std::make_shared<ReplyAssembler>(),
                    out = std::make_shared<std::vector<Bytes>>()](ByteView notification) {
                for (const ReplyAssembler::Outcome& outcome : assembler->accept(notification))
                    if (const auto* reply = std::get_if<Bytes>(&outcome)) out->push_back(*reply);
                return *out;
            };
        });
    }
}

// Damage is told once a reply's bytes are all there and nothing sound has come or begun in its place.
TEST(AldunReplyFrames, DamageIsToldOnlyWhenNoReplyTakesItsPlace) {
    const auto told = [](std::initializer_list<Bytes> notifications) {
        ReplyAssembler assembler;
        std::vector<std::string> outcomes;
        for (const Bytes& notification : notifications)
            for (const ReplyAssembler::Outcome& outcome : assembler.accept(notification))
                outcomes.push_back(
                    std::holds_alternative<Bytes>(outcome) ? "reply" : std::get<ReplyAssembler::Damaged>(outcome).text);
        return outcomes;
    };
    EXPECT_THAT(told({flipped(kCardReply, 40, 0)}), ElementsAre(kChecksumErrorText));
    EXPECT_THAT(told({concat(kKeysReply, 0x00)}), ElementsAre(kLengthErrorText));
    EXPECT_THAT(told({flipped(kCardReply, kLengthLow, 5)}), ElementsAre(kLengthErrorText));
    EXPECT_THAT(told({flipped(kWaitingReply, kLengthLow, 4), kCardReply}), ElementsAre("reply"));
    EXPECT_THAT(told({flipped(kWaitingReply, kLengthLow, 4), toBytes(ByteView(kCardReply).first(8))}), ElementsAre());
}

TEST_F(AldunLink, DamageIsReportedAndSpoilsNoLaterReply) {
    open();
    const Bytes good = AldunReader::replyFrame(0x0908, 0);
    Bytes flipped = good;
    flipped[5] ^= 1;
    for (const Bytes& notification : {flipped, concat(good, "00"_hex), "0102030405"_hex, good})
        reader.notify(reader.kNotify, notification);
    reader.notify(reader.kNotify, "6D 00 40 00"_hex);
    EXPECT_THAT(screen.heard(), ElementsAre("error -1 数据校验失败", "error -1 数据长度错误", "record 0908 00"));

    loadKeys();
    facade.controller().isOverTime(3000);
    EXPECT_THAT(screen.heard(), ElementsAre("record 0210 00"));
    reader.faults.lose = 1;
    loadKeys();
    facade.controller().isOverTime(3000);
    EXPECT_THAT(screen.heard(), ElementsAre("timeout"));
}

}  // namespace
}  // namespace vantelo::aldun
