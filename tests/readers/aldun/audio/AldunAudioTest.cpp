#include "readers/aldun/AldunAudio.h"

#include "platform/core/UserSettings.h"
#include "platform/devices/Devices.h"
#include "readers/aldun/protocol/Hex.h"
#include "sandbox/readers/aldun/AldunAudioReader.h"
#include "sandbox/readers/aldun/AldunTracks.h"
#include "tests/readers/aldun/Recorder.h"
#include "tests/support/LogCapture.h"

namespace vantelo::aldun {
namespace {

using namespace sandbox;
using testing::ElementsAre;

struct JackListener : Recorder<ZAdirudStateChangedListener> {
    void onDevicePlugged() override { note("plugged"); }
    void onDeviceUnPlugged() override { note("unplugged"); }
    void onWaitingForCardSwipeForVuZira() override { note("waiting for a swipe"); }
};

struct AldunJack : testing::Test {
    AldunJack() {
        devices().audioJack = &jack;
        jack.noise = 200;
        reader.setPresent(true);
        audio.setEventListener(&listener);
        audio.setDebug(1);
        audio.setCustomer(36);
        audio.open();
        EXPECT_THAT(listener.heard(), ElementsAre("plugged"));
        audio.StartRec();
    }

    void useMode(int mode) {
        const AldunAudioReader::Modem modems[] = {reader.kSigned1000, reader.kFast4000, reader.kFast4000,
                                                  reader.kSigned1200};
        reader.modem = modems[mode];
        audio.setCommmunicatinMode(mode);
        audio.StartRec();
    }

    void loadKeys() {
        audio.Request_ReNewKey(0, kAldunWorkingKey, kAldunWorkingKey, kAldunWorkingKey);
        ASSERT_THAT(listener.heard(10s), ElementsAre("record 0210 00"));
    }

    Events eventsOf(std::uint16_t command, std::uint8_t status, ByteView data = {}) {
        audio.StartRec();
        reader.answer(command, status, data);
        return listener.heard(2s);
    }

    SandboxAudioJack jack;
    AldunAudioReader reader{jack, AldunAudioReader::kPlain1000};
    JackListener listener;
    AldunAudio& audio = AldunAudio::getInstance();
};

TEST_F(AldunJack, CommandAndReplyTravelAsSoundInEveryMode) {
    const Events withVersion = {"ksn 41433030303030303031", "version V1.0.07"}, withSerial = {"record 0200 00"};
    audio.Request_GetKsn();
    EXPECT_EQ(listener.heard(10s), withVersion);
    EXPECT_EQ(audio.GetKsnRetData(), audio.HexValue(audio.retdata()));
    for (const int mode : {0, 1, 2, 3}) {
        EXPECT_FALSE(audio.recorder().isRunning());
        useMode(mode);
        loadKeys();
        audio.Request_GetKsn();
        EXPECT_EQ(listener.heard(10s), audio.getSendMode() ? withSerial : withVersion) << mode;
    }
    EXPECT_EQ(asText(audio.GetExtKsnRetData().value().hardNo), serials::kAldun);
    EXPECT_EQ(reader.badMacs(), 0);

    reader.frameKey.back() ^= 2;
    audio.StartRec();
    audio.Request_Exit();
    EXPECT_THAT(listener.heard(10s), ElementsAre("record 0907 05"));
}

TEST_F(AldunJack, SwipeInTheDefaultModeDeliversBothTracks) {
    loadKeys();
    audio.startDetector(0, {}, {}, 30);
    EXPECT_THAT(listener.heard(2s), ElementsAre("waiting for a swipe"));
    reader.swipe(cards::debitStripe);
    EXPECT_THAT(listener.heard(40s), ElementsAre("card -1"));
    EXPECT_EQ(listener.card.cardNumber.toStdString(), cards::debitStripe.pan);
    EXPECT_EQ(listener.card.expiryDate, "4912");
    EXPECT_EQ(decipherAldunTracks(listener.card.encTracks).value().track3, cards::debitStripe.track3());
    EXPECT_FALSE(audio.recorder().isRunning());
}

TEST_F(AldunJack, ChipReadInModeTwoDeliversFieldFiftyFiveAndLogsNoSecret) {
    const LogCapture log;
    useMode(2);
    loadKeys();
    CardRead read{.CtrlMode = "42030006"_hex, .cash = toBytes(asBytes("8.8")), .time = 30};
    read.transactioninfo.setDateTimeString("20991231235959");
    audio.stat_DezErezor(read);
    EXPECT_THAT(listener.heard(2s), ElementsAre("waiting"));
    EXPECT_EQ(toHex(ByteView(reader.lastCommand()).subspan(11, 7)), "20991231235959");
    reader.insert(cards::debitChip);

    EXPECT_THAT(listener.heard(40s), ElementsAre("busy", "card 1"));
    EXPECT_EQ(listener.loops.back(), "main");
    EXPECT_EQ(ADHexToBin(listener.card.emvDataInfo), reader.field55());
    EXPECT_EQ(decipherAldunTracks(listener.card.encTracks).value().track2, cards::debitChip.track2());
    EXPECT_FALSE(log.reveals(cards::debitChip.pan) || log.reveals(kAldunWorkingKey) || log.reveals(reader.field55()));
}

TEST_F(AldunJack, TimeOutComesAfterTheCommandsOwnSecondsAndNamesOnlyAKsnRequest) {
    reader.faults.silent = true;
    audio.Request_GetKsn();
    EXPECT_THAT(listener.heard(3s - 1ms), ElementsAre());
    EXPECT_THAT(listener.heard(1ms), ElementsAre("error -3 命令获取失败"));
    audio.Request_GetKsn();
    audio.Request_ReNewVT(Bytes(256), {});
    EXPECT_THAT(listener.heard(5s), ElementsAre("no record -3"));
    audio.f2f_getksn();
    EXPECT_THAT(listener.heard(0s), ElementsAre("no record -3"));
    useMode(2);
    audio.cashboxControl(5);
    EXPECT_THAT(listener.heard(5s), ElementsAre("timeout"));
    audio.saveData(Bytes(785), 1);
    EXPECT_THAT(listener.heard(0s), ElementsAre("timeout"));

    reader.faults = {};
    useMode(0);
    audio.Request_GetKsn();
    EXPECT_THAT(listener.heard(5s), ElementsAre("record 0200 00"));
    audio.Request_Exit();
    EXPECT_THAT(listener.heard(5s), ElementsAre("no record -3"));
}

TEST_F(AldunJack, NothingIsPlayedWithoutAHeadsetAndAnOversizeCommandEndsAtOnce) {
    const int streams = jack.streamsStarted();
    audio.saveData(Bytes(380), 1);
    EXPECT_THAT(listener.heard(0s), ElementsAre("no record -3"));
    reader.setPresent(false);
    audio.StartRec();
    audio.Request_GetKsn();
    EXPECT_THAT(listener.heard(10s),
                ElementsAre("unplugged", "error -2 耳机未插入", "no record -2", "error -2 耳机未插入"));

    reader.setPresent(true);
    audio.close();
    reader.setPresent(false);
    audio.open();
    EXPECT_EQ(audio.playCmd("000908040000"), -1);
    EXPECT_THAT(listener.heard(), ElementsAre("plugged", "unplugged", "no record -2", "error -2 耳机未插入"));
    EXPECT_EQ(jack.streamsStarted(), streams);
}

TEST_F(AldunJack, RepliesAreReportedByModeAndStatus) {
    const std::string cut = "error -1 数据长度错误";
    constexpr int kDefault = -1;
    const struct {
        int mode;
        std::uint16_t command;
        std::uint8_t status;
        Bytes data;
        Events events;
    } cases[] = {
        {kDefault, 0x0203, 0x81, {}, {"error 129 磁道数据解析失败，请重新刷卡"}},
        {kDefault, 0x0203, 0x01, {}, {"timeout"}},
        {kDefault, 0x0203, 0x0A, {}, {"record 0000 0A"}},
        {kDefault, 0x0293, 0x80, {}, {"waiting"}},
        {kDefault, 0x0203, 0x00, "00 08 00 00 00 00 1122"_hex, {cut}},
        {kDefault, 0x0207, 0x00, "1122"_hex, {cut}},
        {kDefault, 0x0301, 0x00, "11 FF 22"_hex, {cut}},
        {kDefault, 0x0220, 0x00, "AB"_hex, {"pin ab"}},
        {kDefault, 0x0204, 0x00, "AB"_hex, {"encrypted ab", "record 0204 00"}},
        {kDefault, 0x0922, 0xF2, {}, {"record 0922 F2"}},
        {1, 0x02A0, 0x84, {}, {"busy"}},
        {1, 0x02A0, 0x86, {}, {}},
        {2, 0x02A0, 0x86, {}, {"error 134 ic卡操作失败，请重新插卡"}},
        {2, 0x02A0, 0xF2, {}, {"error 242 不识别的子命令"}},
        {2, 0x091B, 0xF2, {}, {"kind -1", "record 091B F2"}},
        {2, 0x091B, 0x87, {}, {"error 252 命令失败"}},
        {2, 0x0922, 0x00, "07"_hex, {"param 07"}},
        {2, 0x0923, 0x00, "01 01 AA BB"_hex, {"chip 1 aa bb"}},
        {2, 0x0923, 0x86, {}, {"chip -1"}},
        {3, 0x0293, 0x80, {}, {}},
    };
    for (const auto& [mode, command, status, data, events] : cases) {
        if (mode != kDefault) useMode(mode);
        EXPECT_EQ(eventsOf(command, status, data), events) << std::hex << mode << ' ' << command << ' ' << +status;
    }
}

TEST_F(AldunJack, ItsOwnLayoutsFillTheRecord) {
    const RetData& record = listener.record;
    eventsOf(0x0301, 0, "11 FF 22 FFFF 08 0102030405060708"_hex);
    EXPECT_EQ(record.TrackB.hex() + ' ' + record.pan.hex(), "22 0102030405060708");
    eventsOf(0x091B, 0, "06 00 40 00 00 02 9000 ABCD 08"_hex);
    EXPECT_EQ(record.psamno.hex(), "abcd");
    EXPECT_TRUE(record.capability3);

    audio.startDetector(0x0A, {}, {}, 30);
    listener.heard(2s);
    eventsOf(0x0203, 0, "00 02 00 01 01 01 05 06 07 AABB CC DD 39 31323334 0102030405060708"_hex);
    const DecodedCard& card = listener.card;
    EXPECT_EQ(QStringList({card.encTracks, card.randomNumber, card.ksn, card.cardNumber, card.mac}).join(' '),
              "AABB CC DD 9 0102030405060708");
    EXPECT_EQ(card.track3Length, 7);

    useMode(2);
    eventsOf(0x02A0, 0, "B0 00 40 00 00 01 AA 010203 31323334 00 01 EE 01 39 00"_hex);
    EXPECT_EQ(card.cardNumber + QString::number(card.track2Length), "92");
    useMode(1);
    eventsOf(0x02A0, 0, "20 08 54 00 00 01 39 06 AABB 31323334"_hex);
    EXPECT_EQ(record.cardPlaintext.text() + record.trackEncryption.hex() + record.carddate.text(), "9aabb1234");
}

TEST_F(AldunJack, CheckedMacIsComparedWithTheReplyUntilTheNextRequest) {
    useMode(1);
    reader.faults.lose = 1;
    audio.Request_CheckMac(0, 0, {}, "01020304 AABBCCDD00000000"_hex);
    listener.heard();
    eventsOf(0x0206, 0, "AABBCCDD"_hex);
    EXPECT_TRUE(listener.record.macOk);
    eventsOf(0x0206, 0, "AABBCCDE"_hex);
    EXPECT_FALSE(listener.record.macOk);
    EXPECT_TRUE(QFile::exists(privateDataDirectory() + "/mac.plist"));

    audio.Request_GetMac1(0, 0, {}, {}, {});
    listener.heard();
    EXPECT_EQ(toHex(reader.lastCommand()), "0002060600050000000000");
    eventsOf(0x0206, 0, "AABBCCDE"_hex);
    EXPECT_TRUE(listener.record.macOk);
}

TEST_F(AldunJack, KeyRepairWithoutAHeadsetSwallowsNoLaterReply) {
    reader.setPresent(false);
    audio.publickeyRepair();
    reader.setPresent(true);
    listener.heard();
    EXPECT_THAT(eventsOf(0x0922, 0, "02"_hex), ElementsAre("param 02"));
}

TEST_F(AldunJack, KeyRepairRunsToItsEndAndCanBeRecordedToAFile) {
    audio.recorder().keepsTestRecording = true;
    useMode(2);
    audio.publickeyRepair();
    EXPECT_THAT(listener.heard(30s), ElementsAre("repaired"));
    EXPECT_EQ(reader.parameters().size(), 2);
    const qint64 size = QFile(privateDataDirectory() + "/rec1.pcm").size();
    EXPECT_TRUE(size > 0 && size % 12802 == 0) << size;
}

}  // namespace
}  // namespace vantelo::aldun
