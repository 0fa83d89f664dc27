/*
 * Sends commands over classic Bluetooth and Bluetooth LE and passes what the two links report to
 * the delegate. A command is framed, stuffed if the client code asks for it, cut or packaged for
 * its link and written, with a SignalSent state for the delegate. Received pieces are joined by
 * the reassembler on cmdValidateThread(), while classic data without stuffing and start-up replies
 * go straight to validateSignalResult(). The client code also decides whether a write is waited
 * for and on which loop some events are relayed. The remaining calls are handed to the shared link
 * controllers.
 */
#include "platform/core/QtBytes.h"
#include "readers/zezov-transport/ByteStuffing.h"
#include "readers/zezov-transport/FrameFields.h"
#include "readers/zezov-transport/GA_CommandFormatBuilder.h"
#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "readers/zezov-transport/TransportLog.h"
#include "readers/zezov-transport/bluetooth/GA_GenericBTv2Controller.h"
#include "readers/zezov-transport/bluetooth/GA_GenericBTv4Controller.h"
#include "readers/zezov-transport/bluetooth/Packets.h"
#include "readers/zezov-transport/bluetooth/StreamReassembler.h"

namespace vantelo::zezov {
namespace {

constexpr std::size_t kLargestClassicPiece = 100;
constexpr Duration kClassicPieceInterval = 150ms;
// The slices are the steps of the wait in writeAndWait(), not a limit on it; the wait goes on
// slice by slice until the write is confirmed or the link is gone.
constexpr Duration kC08WriteSlice = 5ms;
constexpr Duration kC10WriteSlice = 200ms;

GA_GenericBTv2Controller& classic() {
    return GA_GenericBTv2Controller::sharedInstance();
}

GA_GenericBTv4Controller& lowEnergy() {
    return GA_GenericBTv4Controller::sharedInstance();
}

GA_BTv4Discovery& discovery() {
    return GA_BTv4Discovery::sharedInstance();
}

// The acknowledgements after which the client wants to hear that the write is done.
bool isReportedAck(std::uint8_t command, ByteView data) {
    // Matches two forms only: a single byte 01, or nine bytes that begin with 07. The bytes 01 00
    // do not match. The size is tested first, so data[0] is not read when there is no data.
    return command == kAckCommand && ((data.size() == 1 && data[0] == 0x01) || (data.size() == 9 && data[0] == 0x07));
}

}  // namespace

bool GA_GenericAudioController::usesByteStuffing() const {
    return objClientCode_ == kStuffedC05Client || objClientCode_ == kIntegratedClient;
}

// The start-up command goes out without stuffing, and onBTv4DataReceived() likewise takes its
// reply past the reassembler. An empty frame stays empty instead of becoming a stuffed frame
// around nothing, so a caller can still see that there is nothing to write.
Bytes GA_GenericAudioController::linkFrame(std::uint8_t cCmdId, bool isResend, ByteView dataOut, int commandFormat) {
    const Bytes frame = objCommandFormatBuilder_->getWholeCommandData(cCmdId, isResend, dataOut, false, commandFormat);
    const bool isStuffed = usesByteStuffing() && cCmdId != kBluetoothStartUpCommand && !frame.empty();
    return isStuffed ? kBluetoothStuffing.frame(frame) : frame;
}

// Bluetooth classic.

bool GA_GenericAudioController::isBTv2DeviceConnected() const {
    return classic().isConnectedBTv2Device();
}

// The settings are pushed first, so an enabled classic controller has its delegate and client code
// before it reports a result.
void GA_GenericAudioController::scanBTv2Device(const QStringList& names, const QStringList& protocolStringArray,
                                               int pollingTimeout) {
    updateClientSetting();
    classic().scanBTv2Device(names, protocolStringArray, pollingTimeout);
}

void GA_GenericAudioController::scanAndConnectFirstMatch(const QStringList& names,
                                                         const QStringList& protocolStringArray, int pollingTimeout) {
    updateClientSetting();
    classic().scanAndConnectFirstMatch(names, protocolStringArray, pollingTimeout);
}

void GA_GenericAudioController::connectBTv2(const QVariant& accessory) {
    updateClientSetting();
    classic().connectBTv2Device(accessory);
}

void GA_GenericAudioController::stopBTv2ConnectionAndReleaseResource() {
    classic().stopBTv2ConnectionAndReleaseResource();
}

void GA_GenericAudioController::releaseBTv2Resource() {
    classic().releaseSharedController();
}

// The debug texts are cleared before the connection is tested, so a command that is not sent
// leaves no text of an earlier one behind. Without a connection the call returns with no event and
// no state change. SignalSent and the history entry follow as soon as the pieces are queued, which
// for a long frame is before the first of them is written.
void GA_GenericAudioController::sendBTv2Data(std::uint8_t cCmdId, bool isResend, ByteView dataOut) {
    clearDebugHexStrings();
    if (!isBTv2DeviceConnected()) return;
    const std::vector<Bytes> pieces = cutIntoPieces(linkFrame(cCmdId, isResend, dataOut, 0), kLargestClassicPiece);
    // The delay adds up over the loop: three pieces go out 150, 300 and 450 ms from now. A frame
    // that fits one piece is sent at once.
    Duration delay{};
    for (const Bytes& piece : pieces) {
        // Captures the piece by value, since the vector is gone by the time a delayed call runs.
        const Work send = [piece] { classic().sendBTv2Data(piece); };
        if (pieces.size() == 1)
            send();
        else
            RunLoop::current().after(delayedCalls_, delay += kClassicPieceInterval, send);
    }
    remember({.cCmdID = cCmdId, .isResend = isResend, .isSentAck = cCmdId == kAckCommand});
    TriggerCallback_AudioStateChange(AudioState::SignalSent);
}

// Without stuffing, each payload is taken as a whole frame and validated on the calling loop. With
// stuffing, a frame may be spread over several payloads, so each is copied, because the view may
// not outlive this call, and handed to the reassembler.
void GA_GenericAudioController::onBTv2DataReceived(ByteView payload) {
    if (!usesByteStuffing()) return validateSignalResult(payload, true);
    cmdValidateThread().post(
        attachment_, [this, piece = toBytes(payload)] { reassembler_->handleAnalyseByteStuffingDataForBT(piece); });
}

void GA_GenericAudioController::onBTv2DeviceDetected() {
    tell(&Delegate::onBTv2DeviceDetected);
}

// To the delegate, a classic device counts as connected once its session is open.
void GA_GenericAudioController::onBTv2OpenedSession() {
    tell(&Delegate::onBTv2DeviceConnected);
}

void GA_GenericAudioController::onBTv2ScanTimeout(const QVariant& accessory, const QVariantList& foundDevices) {
    tell(&Delegate::onBTv2ScanTimeout, accessory, foundDevices);
}

void GA_GenericAudioController::onBTv2DeviceDisconnected() {
    tell(&Delegate::onBTv2DeviceDisconnected);
}

void GA_GenericAudioController::onBTv2Error(int code) {
    tell(&Delegate::onBTv2Error, code);
}

void GA_GenericAudioController::onBTv2DeviceListRefresh(const QVariant& accessory, const QVariantList& foundDevices) {
    tell(&Delegate::onBTv2DeviceListRefresh, accessory, foundDevices);
}

// Bluetooth LE.

bool GA_GenericAudioController::isBTv4DeviceConnected() const {
    return lowEnergy().isConnectedBTv4Device();
}

bool GA_GenericAudioController::isBluetoothEnabled() const {
    return discovery().isBluetoothEnabled();
}

bool GA_GenericAudioController::isBluetoothUnsupported() const {
    return discovery().isBluetoothUnsupported();
}

bool GA_GenericAudioController::isCBCentralManagerStatePoweredOff() const {
    return discovery().isCBCentralManagerStatePoweredOff();
}

bool GA_GenericAudioController::isConnectingPeripheral() const {
    return discovery().isConnectingPeripheral();
}

// Pushes the settings before scanning. connectBTv4() does not, so it works with what a setter, a
// scan or a start has pushed before.
void GA_GenericAudioController::scanBTv4Devices(const QStringList& names, int scanTimeout, int minRSSI,
                                                float refreshInterval) {
    updateClientSetting();
    lowEnergy().scanBTv4(names, scanTimeout, minRSSI, refreshInterval);
}

void GA_GenericAudioController::stopScanBTv4() {
    lowEnergy().stopScanBTv4();
}

void GA_GenericAudioController::clearFoundPeripherals() {
    discovery().clearFoundPeripherals();
}

QVariantList GA_GenericAudioController::retrievePeripheralsWithUUID(const QString& uuid) {
    return discovery().retrievePeripheralsWithUUID(uuid);
}

QVariantList GA_GenericAudioController::retrieveConnectedPeripheralsWithServices(const QStringList& services) {
    return discovery().retrieveConnectedPeripheralsWithServices(services);
}

void GA_GenericAudioController::connectBTv4(const QVariant& peripheral) {
    lowEnergy().connectBTv4(peripheral);
}

// The timeout is stored in the shared controller and stays there for later connects through the
// short overload.
void GA_GenericAudioController::connectBTv4(const QVariant& peripheral, int characteristicNotFoundTimeout) {
    lowEnergy().characteristicNotFoundTimeout = characteristicNotFoundTimeout;
    connectBTv4(peripheral);
}

void GA_GenericAudioController::disconnectBTv4() {
    lowEnergy().disconnectBTv4();
}

void GA_GenericAudioController::releaseBTv4Resource() {
    lowEnergy().releaseSharedController();
}

QVariant GA_GenericAudioController::getConnectedPeripheral() const {
    return discovery().getConnectedPeripheral();
}

QString GA_GenericAudioController::convertPeripheralUUIDToNSString(const QVariant& peripheral) const {
    return discovery().convertPeripheralUUIDToNSString(peripheral);
}

void GA_GenericAudioController::readRssiOfConnectedDevice() {
    lowEnergy().readRssiOfConnectedDevice();
}

// The local flag concerns C08 packets only; other clients with confirmed writes still wait in
// sendBTv4Data().
void GA_GenericAudioController::selectWriteWithOrWithoutResponse(bool writeMode) {
    skipsWriteWait_ = writeMode;
    GA_BTv4PeripheralService::setWriteResponseMode(writeMode);
}

void GA_GenericAudioController::setDelayForWriteWithoutResponse(double seconds) {
    GA_BTv4PeripheralService::setWriteWithoutResponseDelayInterval(seconds);
}

// Clamped while still an int, so a negative size becomes 1 and does not wrap to a huge unsigned
// value; 0 also gives 1, and 300 gives 255.
void GA_GenericAudioController::setBleSubDataSize(int size) {
    // A packet's length is one byte.
    bleSubDataSize_ = std::clamp(size, 1, UINT8_MAX);
}

// Without a slice this returns right after the write. With one, it keeps the loop running until
// onBTv4DidWriteValue() clears the flag or the link drops, so other callbacks, a disconnect among
// them, can run inside this call.
void GA_GenericAudioController::writeAndWait(ByteView bytes, std::optional<Duration> slice) {
    const auto isOver = [this] { return !isWritingValueBlock_ || !isBTv4DeviceConnected(); };
    // Set before the write, because the confirmation may come in during it; set afterwards, the
    // flag would undo that confirmation and the wait would last until the link drops.
    isWritingValueBlock_ = true;
    lowEnergy().sendBTv4Data(bytes);
    while (slice && !isOver()) runUntil(isOver, *slice);
}

// Each call that finds a connection reports SignalSent once: before the write for clients whose
// writes are confirmed, after it for the others. Without a connection nothing is written or
// reported.
void GA_GenericAudioController::sendBTv4Data(std::uint8_t cCmdId, bool isResend, ByteView dataOut, int commandFormat) {
    clearDebugHexStrings();
    if (!isBTv4DeviceConnected()) return;
    const Bytes frame = linkFrame(cCmdId, isResend, dataOut, commandFormat);
    const bool isAcknowledged = confirmsWrites(objClientCode_);
    // Where a write is waited for, its answer may arrive before this call returns.
    if (isAcknowledged) TriggerCallback_AudioStateChange(AudioState::SignalSent);
    if (objClientCode_ == kC08PacketClient) {
        // The connection is tested again for each packet, since the link may drop while the one
        // before is waited for; the remaining packets are then skipped.
        for (const Bytes& packet : repackageForC08_BLE_Array(frame, bleSubDataSize_))
            if (isBTv4DeviceConnected())
                writeAndWait(packet, skipsWriteWait_ ? std::nullopt : std::optional(kC08WriteSlice));
    } else if (!frame.empty()) {
        isAcknowledged ? writeAndWait(frame, kC10WriteSlice) : lowEnergy().sendBTv4Data(frame);
    }
    remember({.cCmdID = cCmdId, .isResend = isResend});
    if (!isAcknowledged) TriggerCallback_AudioStateChange(AudioState::SignalSent);
    // Tested again because the link may have dropped during the writes; the delegate should hear
    // that its acknowledgement is written only while the device is still there.
    if (objClientCode_ == kC08PacketClient && isBTv4DeviceConnected() && isReportedAck(cCmdId, dataOut))
        tell(&Delegate::onBTv4DidWriteData);
}

// Start-up data is written exactly as the request holds it, the init command as a stuffed C11
// frame, and other commands as a C11 frame without stuffing.
void GA_GenericAudioController::sendBTv4Data(const ChannelRequest& request) {
    clearDebugHexStrings();
    if (!isBTv4DeviceConnected()) {
        qCDebug(transportLog, "GALog_NotYetConnectBTv4");
        return;
    }
    GA_CommandFormatBuilder& builder = *objCommandFormatBuilder_;
    const bool isStartUp = request.apiCommandID == kBluetoothStartUpCommand;
    Bytes bytes;
    if (objClientCode_ != kIntegratedClient) {
        qCWarning(transportLog, "Do not yet implemented this part for other ClientCode");
    } else if (isStartUp || request.apiCommandID == kInitCommand) {
        bytes = isStartUp ? request.apiCommandData : kBluetoothStuffing.frame(builder.getWholeCommandData_C11(request));
        // Set here because start-up data does not pass through the builder and the init frame is
        // stuffed only after it, so the text shows the bytes that are written.
        builder.Debug_SendHexString = "Sent >>>: " + hexText(bytes);
    } else {
        bytes = builder.getWholeCommandData_C11(request);
    }
    // A request that does not choose is written with response.
    lowEnergy().sendBTv4Data(bytes, request.isWithResponse.value_or(true));
    TriggerCallback_AudioStateChange(AudioState::SignalSent);
}

// The reply to the start-up command is not stuffed, so it must not enter the reassembler; it is
// validated at once on the calling loop. All other pieces are copied and posted to the worker
// loop, and a release drops those still queued.
void GA_GenericAudioController::onBTv4DataReceived(ByteView piece) {
    if (usesByteStuffing() && holdsBluetoothStartUpReply(piece)) return validateSignalResult(piece);
    // The client code is captured on arrival, so a piece is read in the format that was in force
    // then, even if the code changes before the work runs. The sub-protocol version is read only
    // when it runs.
    cmdValidateThread().post(attachment_, [this, code = objClientCode_, piece = toBytes(piece)] {
        switch (code) {
            case kStuffedC05Client:
                return reassembler_->handleAnalyseByteStuffingDataForBT(piece);
            case kIntegratedClient:
                return reassembler_->handleAnalyseByteStuffingData_C11(piece);
            case kC10Client:
                return reassembler_->handleAnalyseByteStuffingData_C10(piece);
            default:
                return reassembler_->handleAnalyseByteStuffingData_C08(piece,
                                                                       objCommandFormatBuilder_->subProtocolVersion);
        }
    });
}

// Clients with confirmed writes are told directly, on the loop the link reports on; the others on
// the main loop, after the current call. The posted work belongs to this object and not to
// attachment_, so renewing attachment_ in a release does not drop it.
void GA_GenericAudioController::relayInTurn(Work relay) {
    confirmsWrites(objClientCode_) ? relay() : RunLoop::main().post(*this, std::move(relay));
}

// Bytes left from an earlier connection would be joined to the first frame of the new one, so they
// go before the delegate can hear of the connection and send.
void GA_GenericAudioController::onBTv4DeviceConnected() {
    reassembler_->clear();
    relayInTurn([this] { tell(&Delegate::onBTv4DeviceConnected); });
}

// The capture copies both lists, because a posted relay runs after this call has returned and the
// caller's references may be gone.
void GA_GenericAudioController::onBTv4ScanTimeout(const QVariantList& foundDevices, const QVariantList& RSSI) {
    relayInTurn([=, this] { tell(&Delegate::onBTv4ScanTimeout, foundDevices, RSSI); });
}

void GA_GenericAudioController::onBTv4Error(int code) {
    relayInTurn([=, this] { tell(&Delegate::onBTv4Error, code); });
}

// A frame cut short by the disconnect can no longer be completed, so its bytes are dropped for
// every client, but only clients with byte stuffing are told.
void GA_GenericAudioController::onBTv4DeviceDisconnectedWithDict(const QVariantMap& details) {
    reassembler_->clear();
    if (usesByteStuffing()) tell(&Delegate::onBTv4DeviceDisconnectedWithDict, details);
}

// Not relayed to the delegate; it only drops the unfinished frame.
void GA_GenericAudioController::onBTv4DeviceDisconnected(const QVariant&) {
    reassembler_->clear();
}

// Ends the wait in writeAndWait(). The delegate is not told from here; sendBTv4Data() reports a
// finished write itself, and only for certain acknowledgements.
void GA_GenericAudioController::onBTv4DidWriteValue() {
    if (confirmsWrites(objClientCode_)) isWritingValueBlock_ = false;
}

// This relay and those after it call the delegate directly on the loop the link reports on,
// whatever the client code, without going through relayInTurn().
void GA_GenericAudioController::onBTv4DeviceListRefreshWithDict(const QVariantMap& details) {
    tell(&Delegate::onBTv4DeviceListRefreshWithDict, details);
}

void GA_GenericAudioController::onBTv4DeviceListRefresh(const QVariant& peripheral, const QVariantList& foundDevices,
                                                        const QVariantList& RSSI) {
    tell(&Delegate::onBTv4DeviceListRefresh, peripheral, foundDevices, RSSI);
}

void GA_GenericAudioController::onBTv4ReceivedRSSI(int RSSI) {
    tell(&Delegate::onBTv4ReceivedRSSI, RSSI);
}

void GA_GenericAudioController::onBTv4DidUpdateState(int state) {
    tell(&Delegate::onBTv4DidUpdateState, state);
}

void GA_GenericAudioController::onBTv4WillRestoreState(const QVariantMap& details) {
    tell(&Delegate::onBTv4WillRestoreState, details);
}

void GA_GenericAudioController::onBTv4PeripheralRetrievedByUUID(const QVariantList& peripherals) {
    tell(&Delegate::onBTv4PeripheralRetrievedByUUID, peripherals);
}

}  // namespace vantelo::zezov
