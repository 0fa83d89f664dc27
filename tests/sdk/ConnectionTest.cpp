#include <set>

#include "sdk/Bluetooth/BLECommunication.h"
#include "tests/sdk/LibraryBench.h"

namespace vantelo::sdk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class Connection : public LibraryBench {
protected:
    static std::vector<int> commandsHeardBy(const Reader& reader) {
        std::vector<int> commands;
        for (const Reader::Request& request : reader.requests()) commands.push_back(request.command);
        return commands;
    }

    void waitUntilHeard(std::uint16_t command) {
        ASSERT_TRUE(driveUntil([&] { return !reader.requests(command).empty(); }, 5s));
    }
};

TEST_F(Connection, ScansConnectsAuthenticatesAndLoadsKeys) {
    orvek->scan();
    ASSERT_TRUE(host.hears("found"));
    EXPECT_EQ(host.found.first().advertisementData.localName, "041100000001");
    orvek->connect(host.found.first());
    wait(30s);
    EXPECT_THAT(host.events, ElementsAre("scan finished", "connected"));
    EXPECT_THAT(commandsHeardBy(reader), ElementsAre(0xE101, 0xE104, 0xE106));
    EXPECT_EQ(reader.requests().back().body.size(), 69);
    EXPECT_EQ(reader.workKeys().size(), 3);
    EXPECT_THAT(host.answers, IsEmpty());

    EXPECT_EQ(ask(MSG_TYPE_GET_DEVICE_INFO).data,
              R"({"status":"00","hdid":"56544B000001","main_version":2,"sercurity_version":1,)"
              R"("device_sn":"04110000000100000000","device_status":0,"magnetic_track_pk_index":"0000000001",)"
              R"("pin_pk_index":"0000000002"})");
}

TEST_F(Connection, EachScanReportsEachPeripheralOnceAndEndsByItself) {
    Reader second(air, "041100000002");
    second.setPresent(true);
    for (int scan = 0; scan < 2; ++scan) {
        orvek->scan();
        wait(9900ms);
        EXPECT_THAT(host.events, ElementsAre("found", "found"));
        wait(200ms);
        EXPECT_THAT(std::exchange(host.events, {}), ElementsAre("found", "found", "scan finished"));
        EXPECT_EQ(host.found.size(), 2);
    }
}

TEST_F(Connection, FailsForAReaderWithWrongKeysOrOneThatRefuses) {
    const auto expectFailureAt = [&](std::uint16_t command) {
        orvek->connect(found(reader));
        EXPECT_TRUE(host.hears("connect failed"));
        wait(5s);
        EXPECT_EQ(reader.requests().back().command, command);
        EXPECT_THAT(host.events, IsEmpty());
        EXPECT_THAT(host.answers, IsEmpty());
    };
    for (const std::uint16_t command : {Reader::kDeviceInfo, Reader::kDeviceAuth, Reader::kWorkKeys}) {
        reader.refuseNext(command, Reader::kBatteryLow);
        expectFailureAt(command);
    }
    for (Bytes& tmk : reader.tmks) tmk[0] ^= 0x10;
    expectFailureAt(Reader::kWorkKeys);
    reader.authKey[0] ^= 0x10;
    expectFailureAt(Reader::kDeviceAuth);
    for (const std::uint16_t command : {Reader::kDeviceAuth, Reader::kDeviceInfo}) {
        reader.on(command, [&, command](const Bytes&) { reader.reply(command, Reader::kOk, Bytes(3)); });
        expectFailureAt(command);
    }
}

TEST_F(Connection, ReaderCannotSkipItsAuthentication) {
    reader.on(Reader::kDeviceInfo, [&](const Bytes&) { reader.reply(Reader::kWorkKeys, Reader::kOk); });
    orvek->connect(found(reader));
    wait(30s);
    EXPECT_THAT(host.events, ElementsAre("scan finished"));
}

TEST_F(Connection, RepeatedRepliesLoadTheKeysAndReportTheReaderOnce) {
    reader.faults.repeat = 3;
    orvek->connect(found(reader));
    wait(30s);
    EXPECT_THAT(commandsHeardBy(reader), ElementsAre(0xE101, 0xE104, 0xE106));
    EXPECT_THAT(host.events, ElementsAre("scan finished", "connected"));
}

TEST_F(Connection, EveryTmkOpensTheWorkKeysAndNoChallengeRepeats) {
    for (int i = 0; i < 80; ++i) connect();
    std::set<int> indexes;
    std::set<Bytes> challenges;
    for (const auto& request : reader.requests(Reader::kWorkKeys)) indexes.insert(request.body[1]);
    for (const auto& request : reader.requests(Reader::kDeviceAuth)) challenges.insert(request.body);
    EXPECT_EQ(indexes.size(), 10);
    EXPECT_EQ(challenges.size(), 80);
}

TEST_F(Connection, ToAnotherReaderDropsTheFirst) {
    connect();
    Reader second(air, "041100000002", Reader::Service::FFF0);
    second.setPresent(true);
    orvek->connect(found(second));
    ASSERT_TRUE(host.hears("connected"));
    EXPECT_FALSE(reader.isLinked());
    EXPECT_EQ(reader.requests().size(), 3);
    EXPECT_THAT(commandsHeardBy(second), ElementsAre(0xE101, 0xE104, 0xE106));
}

TEST_F(Connection, DisconnectEndsTheLinkAndItsRewrites) {
    connect();
    reader.faults.lose = 1;
    orvek->exec(MSG_TYPE_FIRMWARE_INFO);
    orvek->disconnect();
    wait(1s);
    EXPECT_FALSE(reader.isLinked());
    EXPECT_THAT(host.events, ElementsAre("scan finished", "disconnected"));
    connect();
    wait(5s);
    EXPECT_EQ(reader.requests(Reader::kFirmwareInfo).size(), 1);
}

TEST_F(Connection, DisconnectCallsOffALinkBeingMade) {
    orvek->connect(found(reader));
    orvek->disconnect();
    wait(5s);
    EXPECT_FALSE(reader.isLinked());
    EXPECT_THAT(host.events, ElementsAre("scan finished"));
    EXPECT_THAT(reader.requests(), IsEmpty());
    connect();
}

TEST_F(Connection, IsNotReportedForAReaderWithAnotherService) {
    reader.advertisement.serviceUuids.clear();
    orvek->connect(found(reader));
    wait(60s);
    EXPECT_THAT(host.events, ElementsAre("scan finished"));
    orvek->setDeviceType(DEVICE_TYPE_FF00);
    connect();
}

TEST_F(Connection, HostCanRunTheChainItself) {
    for (const auto& [workMode, authType] : {std::pair{WORK_MODE_3RD, 1}, {WORK_MODE_ZEZOV, 0}}) {
        start(ENCRYPT_TYPE_FIXED_KEY, "", workMode, authType);
        const std::size_t heard = reader.requests().size();
        connect();
        EXPECT_EQ(reader.requests().size(), heard);
        const QString serial = R"({"device_sn":")" + ask(MSG_TYPE_GET_DEVICE_INFO)["device_sn"] + R"(",)";
        EXPECT_EQ(ask(MSG_TYPE_DEVICE_AUTH, serial + R"("random_num":20})").code, ERROR_BUSINESSLIB_REQUEST);
        EXPECT_EQ(ask(MSG_TYPE_DEVICE_AUTH, serial + R"("random_num":8})").data, R"({"status":"00"})");
        EXPECT_EQ(ask(MSG_TYPE_SYNC_WORK_KEYS, serial + R"("pin_key_request":17,"encrypt_key_request":19})").data,
                  R"({"status":"00"})");
        EXPECT_EQ(swipe(sandbox::cards::debitStripe)["status"], "00");
        orvek->disconnect();
        ASSERT_TRUE(host.hears("disconnected"));
    }
}

TEST_F(Connection, RejectedInitFailsEveryRequest) {
    for (const char* init : {"", "{}", R"({"work_mode":9})", R"({"work_mode":3,"encrypt_type":{"key":"12"}})"}) {
        start(QString(init));
        EXPECT_EQ(ask(MSG_TYPE_GET_DEVICE_INFO).code, ERROR_BUSINESSLIB_REQUEST) << init;
    }
}

TEST_F(Connection, UnansweredAuthenticationGoesOutElevenTimesAndThenNothingIsSaid) {
    orvek->connect(found(reader));
    waitUntilHeard(Reader::kDeviceInfo);
    reader.faults.lose = 100;
    wait(60s);
    const auto copies = reader.requests(Reader::kDeviceAuth);
    ASSERT_EQ(copies.size(), 11);
    for (std::size_t i = 2; i < copies.size(); ++i) EXPECT_EQ(copies[i].time - copies[i - 1].time, 1800ms);
    EXPECT_EQ(copies.back().body, copies.front().body);
    EXPECT_THAT(host.events, ElementsAre("scan finished"));
}

TEST_F(Connection, SurvivesLostAndDamagedReplies) {
    orvek->connect(found(reader));
    waitUntilHeard(Reader::kDeviceInfo);
    reader.faults.lose = 2;
    reader.faults.damage = 2;
    EXPECT_TRUE(host.hears("connected"));
}

// Nor is an unanswered frame written again into them: the card read and the debit end its rewrites.
TEST_F(Connection, LostReplyNeverRepeatsACardReadOrADebit) {
    connect();
    reader.faults.lose = 1;
    orvek->exec(MSG_TYPE_FIRMWARE_INFO);
    beginRead();
    wait(30s);
    EXPECT_EQ(reader.requests(Reader::kFirmwareInfo).size(), 1);
    EXPECT_EQ(reader.requests(Reader::kReadCard).size(), 1);
    EXPECT_THAT(host.answers, IsEmpty());
    reader.insert(sandbox::cards::debitChip);
    host.nextAnswer();

    // The debit's second frame follows a request that may be rewritten, and waits long for the PIN.
    orvek->exec(MSG_TYPE_IC_CARD_DATA);
    waitUntilHeard(Reader::kDebit);
    reader.faults.lose = 1;
    orvek->exec(MSG_TYPE_FIRMWARE_INFO);
    wait(30s);
    EXPECT_EQ(reader.requests(Reader::kDebit).size(), 2);
    EXPECT_EQ(reader.requests(Reader::kFirmwareInfo).size(), 2);

    reader.faults.lose = 1;
    orvek->exec(MSG_TYPE_IC_CARD_DATA);
    wait(30s);
    EXPECT_EQ(reader.requests(Reader::kDebit).size(), 3);
}

TEST_F(Connection, SplitAndJoinedFramesArrive) {
    reader.notificationSize = 1;
    connect();
    reader.notificationSize = 100;
    reader.transmit(concat("FF"_hex, Reader::replyFrame(Reader::kCancel, 0), Reader::replyFrame(Reader::kPin, 0x99)));
    EXPECT_EQ(host.nextAnswer().frame, "03000005e212000000e63b40");
    EXPECT_EQ(host.nextAnswer().data, R"({"status":"99"})");
}

// A peripheral that notes the size and time of each write.
class Notepad : public sandbox::BluetoothDevice, public BLECommunicationDelegate {
public:
    std::vector<std::pair<std::size_t, Duration>> writes;
    int confirmations = 0;

private:
    void onWrite(const Characteristic&, const Bytes& value) override {
        writes.emplace_back(value.size(), Clock::elapsed());
    }
    void didWriteSuccess() override { ++confirmations; }
};

TEST_F(Connection, LinkWritesPacedPiecesInTheWayThatTheCharacteristicAllows) {
    BLECommunication& link = BLECommunication::sharedInstance();
    Notepad notepad;
    notepad.peripheral = {"notepad"};
    air.setInReach(notepad, true);
    link.delegate = &notepad;
    const struct {
        bool with, without, prefersResponse;
        int confirmations;
    } cases[] = {{true, true, false, 0}, {true, true, true, 3}, {true, false, false, 3}, {false, true, true, 0}};
    for (const auto& [with, without, prefersResponse, confirmations] : cases) {
        notepad.characteristics = {{bluetoothUuid(0xFFF0), bluetoothUuid(0xFFF2), with, without}};
        link.isWithResponse = prefersResponse;
        link.connect(notepad.peripheral);
        wait(1s);
        link.writeValue(Bytes(130));
        wait(1s);
        const Duration start = notepad.writes.at(0).second;
        EXPECT_THAT(std::exchange(notepad.writes, {}),
                    ElementsAre(Pair(60, start), Pair(60, start + 95ms), Pair(10, start + 190ms)));
        EXPECT_EQ(std::exchange(notepad.confirmations, 0), confirmations);
    }
}

}  // namespace
}  // namespace vantelo::sdk
