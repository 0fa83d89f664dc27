/*
 * Plays the radio's part against the core: the tests call the callbacks of the transport and of
 * the link controller themselves and compare what reaches the listener. linkUp() comes first, with
 * the peripheral and its two characteristics, then answerStartUp(), and last the reader's
 * identifying message; a command before that is refused. Both controllers are shared instances, so
 * the fixture begins by stopping the audio and attaching its listener.
 */
#include "readers/zezov-transport/bluetooth/GA_GenericBTv4Controller.h"
#include "tests/readers/zezov/CoreListener.h"
#include "tests/readers/zezov/ZezovBench.h"

namespace vantelo::zezov {
namespace {

const QString kFailure = "15 EmvDeviceErrorType_BTv4FailToStart: ";

// The transport has no radio, so the test reports in its place.
class ZezovBluetooth : public ZezovBench {
protected:
    ZezovBluetooth() {
        // With the jack running the core would refuse to scan, as the end of
        // FailedStartUpLeavesTheCoreUsable shows.
        core().stopAudio();
        core().setDelegate(&listener);
    }

    // Time has to pass first, because a report can arrive after the call that caused it. Taking
    // the list leaves only newer lines for the next check.
    QStringList calls(Duration duration = 100ms) {
        pass(duration);
        return std::exchange(listener.calls, {});
    }
    void linkUp() {
        core().connectBTv4("reader");
        link.onCharacteristicFound_SendData();
        link.onCharacteristicFound_ReceiveData();
        pass(100ms);
    }
    void answerStartUp() {
        EXPECT_EQ(transport.getDebugHexString_SendByte(), "Sent >>>: 5507003F000003E801CE");
        transport.onBTv4DataReceived(*fromHex(kBluetoothStartUpReply));
        pass(100ms);
    }
    void answer(ByteView apiFrame) {
        // The CRC belongs to the payload, so it is added before the channel frame is put round it.
        transport.onBTv4DataReceived(sandbox::ZezovChannelFrame{.payload = sandbox::withZezovCrc8(apiFrame)}.toHost());
    }
    static CommunicationMode mode() { return core().tempData().communicationMode; }

    CoreListener listener;
    GA_GenericAudioController& transport = GA_GenericAudioController::sharedController();
    GA_GenericBTv4Controller& link = GA_GenericBTv4Controller::sharedInstance();
};

TEST_F(ZezovBluetooth, ConnectionCountsOnceTheReaderIsIdentified) {
    linkUp();
    answerStartUp();
    core().getKsn();
    EXPECT_THAT(calls(),
                ElementsAre("7 ErrorType_CommLinkUninitialized: BTv4 connection process is not yet completed."));
    // Message 5001, status 00, length 0003, then tag D3 with one byte of value 01. Only now does
    // the core report the connection and take commands.
    answer("5001 00 0003 D30101"_hex);
    EXPECT_THAT(calls(), ElementsAre("connected"));
    EXPECT_TRUE(core().isDevicePresent());

    core().getKsn();
    pass(100ms);
    answer("0239 00 0003 D801AB"_hex);
    pass(1s);
    EXPECT_EQ(listener.events.back().dictData["uid"].toString(), "AB");

    EXPECT_FALSE(core().startAudio());
    core().scanBTv4({});
    link.onPeripheralDisconnectedWithDict({});
    EXPECT_THAT(calls(), ElementsAre("18 EmvDeviceErrorType_InvalidFunctionInBTv4Mode",
                                     "20 EmvDeviceErrorType_BTv4AlreadyConnected", "disconnected"));
    EXPECT_EQ(mode(), CommunicationMode::None);
    EXPECT_TRUE(core().isUnknownProduct());
}

TEST_F(ZezovBluetooth, OldKeypadReaderConnectsButDoesNothing) {
    linkUp();
    answerStartUp();
    transport.validateSignalResult("AA F1 50 F1 00 BB"_hex);
    EXPECT_THAT(calls(), ElementsAre("connected"));
    core().checkCard({});
    core().sendTerminalTime("260615100000");
    // Two commands give one error line, so one of them passes silently. Fifteen seconds leave room
    // for a late no-answer error, which must not come.
    EXPECT_THAT(calls(15s), ElementsAre("9 ErrorType_CommandNotAvailable: ZezeZuz do not support this command."));
    EXPECT_EQ(listener.events.size(), 2U);
}

TEST_F(ZezovBluetooth, FailedStartUpLeavesTheCoreUsable) {
    linkUp();
    EXPECT_THAT(calls(11s), ElementsAre(kFailure + "Startup command no response"));
    core().connectBTv4({});
    link.onPeripheralDisconnected();
    core().connectBTv4({});
    EXPECT_EQ(calls().last(), kFailure + "Peripheral is null.");

    // A connect to no peripheral keeps the link in Bluetooth LE mode, so the jack waits for a disconnect.
    EXPECT_EQ(mode(), CommunicationMode::BTv4);
    EXPECT_FALSE(core().startAudio());
    EXPECT_THAT(calls(), ElementsAre("18 EmvDeviceErrorType_InvalidFunctionInBTv4Mode"));
    core().connectBTv4("reader");
    EXPECT_EQ(core().tempData().bluetooth.tempConnectingPeripheral.toString(), "reader");
    core().disconnectBTv4();
    EXPECT_TRUE(core().startAudio());
    core().getKsn();
    pass(2s);
    EXPECT_EQ(listener.events.back().callbackName, Event::PS_onReturnKsn);
    core().scanBTv4({});
    EXPECT_THAT(calls(), ElementsAre("16 EmvDeviceErrorType_InvalidFunctionInAudioMode"));
}

TEST_F(ZezovBluetooth, ReconnectsEightTimes) {
    core().connectBTv4("reader");
    // A time-out outside a reconnection is ignored, and a new connect goes ahead all the same.
    transport.onBTv4Error(2);
    core().connectBTv4("another");
    EXPECT_THAT(calls(), IsEmpty());
    EXPECT_EQ(core().tempData().bluetooth.tempConnectingPeripheral.toString(), "another");
    for (int left = 7; left >= 0; --left) {
        // Codes 0 and 1 arrive together for one failed attempt and must cost one retry: the first
        // pair brings the count to 7, the eighth to 0. The wait lets the core start the next
        // attempt. The ninth code 0, after the loop, finds no retry left and ends in an error.
        transport.onBTv4Error(0);
        transport.onBTv4Error(1);
        EXPECT_THAT(calls(2200ms), IsEmpty());
        EXPECT_EQ(core().tempData().bluetooth.connectRetryCountBTv4, left);
    }
    transport.onBTv4Error(0);
    EXPECT_THAT(calls(), ElementsAre(kFailure + "Fail to connect (FIL1)."));
    EXPECT_EQ(mode(), CommunicationMode::None);

    core().connectBTv4("reader");
    transport.onBTv4Error(6);
    EXPECT_THAT(calls(), ElementsAre("connect over"));
    EXPECT_EQ(mode(), CommunicationMode::None);

    core().connectBTv4("reader");
    transport.onBTv4Error(0);
    pass(2200ms);
    // Now a reconnection is running, so code 2, ignored at the top of the test, ends it.
    transport.onBTv4Error(2);
    EXPECT_THAT(calls(), ElementsAre(kFailure + "Connection timeout."));
    EXPECT_EQ(mode(), CommunicationMode::None);
}

TEST_F(ZezovBluetooth, ScanReportsFindsUntilItsTimeIsUp) {
    const QVariantMap found = {{"foundPeripherals", QVariantList{"reader"}}};
    core().scanBTv4({"ZZ"});
    // This map names no peripherals and must add no line; the listener would show such a report as
    // an empty string.
    transport.onBTv4DeviceListRefreshWithDict({});
    transport.onBTv4DeviceListRefreshWithDict(found);
    transport.onBTv4ScanTimeout({}, {});
    EXPECT_THAT(calls(), ElementsAre("reader", "scan over"));

    // A find after the scan has ended is dropped; the one line below comes from the connect.
    transport.onBTv4DeviceListRefreshWithDict(found);
    core().connectBTv4withUUID("1234", 5);
    EXPECT_THAT(calls(), ElementsAre(kFailure + "Do not found peripheral with UUID: '1234'."));
    EXPECT_EQ(mode(), CommunicationMode::None);
}

}  // namespace
}  // namespace vantelo::zezov
