/*
 * Finds, links and talks to one chosen reader over Bluetooth. Requests go to the central, many of
 * them through queue_, and its events come back to the on... methods. A link is built up in steps:
 * connection, services, characteristics, notifications, and then didConnected. The delegate is
 * called on the main loop, except at the end of a scan, when stopScan() calls it directly.
 * setServiceUUID() has to come before the link, since discovery and writing both go by its ids.
 */
#include "sdk/Bluetooth/BLECommunication.h"

#include <utility>

#include "platform/core/ByteReader.h"
#include "platform/core/Shared.h"
#include "platform/devices/Devices.h"
#include "sdk/Bluetooth/Uuid.h"
#include "sdk/Log.h"

namespace vantelo::sdk {
namespace {

// A frame of 150 bytes goes out as 60, 60 and 30.
constexpr std::size_t kPieceSize = 60;
constexpr Duration kReceiveGap = 50ms;
constexpr int kMaxRewrites = 4;

void logError(const BluetoothError& error) {
    if (error) qCDebug(sdkLog).noquote() << *error;
}

}  // namespace

BLECommunication& BLECommunication::sharedInstance() {
    static Shared<BLECommunication> instance([] { return new BLECommunication; });
    return *instance;
}

BLECommunication::BLECommunication() : queue_(RunLoop::named("zezovaz.ble.key")) {
    if (devices().bluetooth) centralMgr_ = devices().bluetooth->openCentral(*this, queue_);
}

// Without Bluetooth there is no central and the work is dropped here, so posted work may use
// centralMgr_ unchecked.
void BLECommunication::onQueue(Work work) {
    if (centralMgr_) queue_.post(*this, std::move(work));
}

void BLECommunication::tell(std::function<void(BLECommunicationDelegate&)> message) {
    RunLoop::main().post(*this, [this, message = std::move(message)] {
        // The delegate is looked up at delivery, since it may have changed or gone since the
        // event.
        if (delegate) message(*delegate.get());
    });
}

// What a reader says once another is chosen is not passed on: it answers nothing that the host asked of the new one.
void BLECommunication::tellOf(const Peripheral& peripheral, std::function<void(BLECommunicationDelegate&)> message) {
    tell([this, peripheral, message = std::move(message)](auto& listener) {
        if (peripheral == selectedPeripheral_) message(listener);
    });
}

void BLECommunication::setServiceUUID(const QString& service, const QString& writeUUID, const QString& noticeUUID) {
    serviceUUID_ = parseUuid(service);
    writeUUID_ = parseUuid(writeUUID);
    noticeUUID_ = parseUuid(noticeUUID);
}

void BLECommunication::onStateChanged(BluetoothState state) {
    // The first report only sets the starting point: a radio found off at the start is not told,
    // one that goes off later is.
    if (state == BluetoothState::PoweredOff && hasRadioState_) tell(&BLECommunicationDelegate::didBLEStatePowerOff);
    hasRadioState_ = true;
}

void BLECommunication::scan(Duration duration) {
    foundPeripherals_.clear();
    foundDevices_.clear();
    isScanning_ = true;
    onQueue([this] {
        // stopScan() may have been called before the queue got here.
        if (isScanning_) centralMgr_->scan();
    });
    scanTimer_.startCountdown(duration, [this] { stopScan(); });
}

void BLECommunication::onDiscovered(const Peripheral& peripheral, const Advertisement& advertisement, int rssi) {
    // A reader is reported once, with its first signal strength, until a new scan or a
    // disconnection forgets it.
    if (foundPeripherals_.contains(peripheral.identifier)) return;
    foundPeripherals_.insert(peripheral.identifier);
    const FoundDevice device{peripheral, advertisement, rssi};
    foundDevices_.append(device);
    tell([this, device](auto& listener) { listener.didFoundDevice(device, foundDevices_); });
}

void BLECommunication::stopScan() {
    scanTimer_.stop();
    if (centralMgr_) centralMgr_->stopScan();
    // Cleared before the delegate is called: a connect() from onScanFinished would otherwise stop
    // the scan again and call it once more.
    isScanning_ = false;
    // The host gets a copy, as a new scan started from the callback empties foundDevices_.
    if (delegate) delegate->onScanFinished(FoundDevices(foundDevices_));
}

void BLECommunication::connect(const Peripheral& peripheral) {
    if (isScanning_) stopScan();
    // The reader before is let go, or it would stay linked to a phone that no longer listens to it.
    if (selectedPeripheral_ && selectedPeripheral_ != peripheral) {
        disconnectPeripheral(*selectedPeripheral_);
        discovCharacters_.clear();
    }
    // Chosen at once, not on the queue, so late word from the earlier reader is already turned
    // away.
    selectedPeripheral_ = connectingPeri_ = peripheral;
    onQueue([=, this] { centralMgr_->connect(peripheral); });
}

void BLECommunication::onConnected(const Peripheral& peripheral) {
    qCDebug(sdkLog, "didConnectPeripheral");
    if (peripheral != selectedPeripheral_) return;
    connectingPeri_.reset();
    connectedPeri_ = peripheral;
    discoverService();
}

void BLECommunication::onConnectFailed(const Peripheral& peripheral, const BluetoothError& error) {
    // A late failure of an earlier reader leaves the newer attempt standing.
    if (peripheral == connectingPeri_) connectingPeri_.reset();
    logError(error);
}

void BLECommunication::discoverService() {
    if (connectedPeri_) centralMgr_->discoverServices(*connectedPeri_);
}

void BLECommunication::onServicesDiscovered(const Peripheral& peripheral, const QList<QUuid>& services,
                                            const BluetoothError& error) {
    if (error) qCDebug(sdkLog, "error discovering characteristic: %s", qUtf8Printable(*error));
    // A reader without the service stops here, and didConnected does not follow.
    if (services.contains(serviceUUID_)) centralMgr_->discoverCharacteristics(peripheral, serviceUUID_);
}

void BLECommunication::onCharacteristicsDiscovered(const Peripheral& peripheral, const QUuid& service,
                                                   const QList<Characteristic>& characteristics,
                                                   const BluetoothError&) {
    if (peripheral != selectedPeripheral_) return;
    for (const Characteristic& characteristic : characteristics)
        if (characteristic.uuid == noticeUUID_) setNotifyValueForCharacter(true, characteristic);
    // Stored before didConnected is told, so the host can write as soon as it hears it.
    discovCharacters_[service] = characteristics;
    tellOf(peripheral, &BLECommunicationDelegate::didConnected);
}

void BLECommunication::setNotifyValueForCharacter(bool isOn, const Characteristic& characteristic) {
    if (connectedPeri_) centralMgr_->setNotify(*connectedPeri_, characteristic, isOn);
}

void BLECommunication::onNotifyStateChanged(const Peripheral&, const Characteristic&, bool,
                                            const BluetoothError& error) {
    logError(error);
}

void BLECommunication::disconnect() {
    // A connection still being made is called off too: else the reader would link later, with nobody to use it.
    if (connectingPeri_) return disconnectPeripheral(*std::exchange(connectingPeri_, std::nullopt));
    if (!selectedPeripheral_ || !isPeripheralConnected(*selectedPeripheral_)) return;
    // Notifications end and the link drops in one call: a host's one disconnect must not leave the reader linked.
    onQueue([this] { setNotifyValueForCharacter(false, {serviceUUID_, noticeUUID_}); });
    disconnectPeripheral(*selectedPeripheral_);
}

void BLECommunication::disconnectPeripheral(const Peripheral& peripheral) {
    onQueue([=, this] { centralMgr_->cancelConnection(peripheral); });
}

// The selection does not matter here: with A linked and B chosen, A's end is still passed on as
// long as B is not up yet.
void BLECommunication::onDisconnected(const Peripheral& peripheral, const BluetoothError&) {
    // The end of an earlier link can be reported after the next one has come up.
    if (connectedPeri_ && connectedPeri_ != peripheral) return;
    connectedPeri_.reset();
    foundPeripherals_.clear();
    discovCharacters_.clear();
    selectedCharacters.clear();
    characterWithData.reset();
    tell(&BLECommunicationDelegate::didDisconnected);
}

bool BLECommunication::isPeripheralConnected(const Peripheral& peripheral) const {
    return centralMgr_ && centralMgr_->isConnected(peripheral);
}

// The central is asked first, so a reader it holds linked shows as Connected even before
// onConnected() has run.
QString BLECommunication::printfPeripheralState(const std::optional<Peripheral>& peripheral) const {
    if (!peripheral) return "";
    if (isPeripheralConnected(*peripheral)) return "Connected";
    return peripheral == connectingPeri_ ? "Connecting" : "Disconnected";
}

// With both ways allowed, isWithResponse decides; with one, that one is used whatever the flag
// says. Before discovery no characteristics are known, and the frame is not sent.
void BLECommunication::writeValue(ByteView frame) {
    for (const Characteristic& characteristic : discovCharacters_.value(serviceUUID_)) {
        if (characteristic.uuid != writeUUID_) continue;
        if (characteristic.canWriteWithResponse && (isWithResponse || !characteristic.canWriteWithoutResponse))
            writeValue(frame, characteristic, WriteType::WithResponse);
        else if (characteristic.canWriteWithoutResponse)
            writeValue(frame, characteristic, WriteType::WithoutResponse);
        else
            qCDebug(sdkLog, "not write property");
    }
}

void BLECommunication::writeValue(ByteView frame, const Characteristic& characteristic, WriteType type) {
    // The whole frame is kept, for reWriteValue() to send again from its first piece.
    lastWrite_ = {toBytes(frame), characteristic, type};
    write(*lastWrite_);
}

// Calls one to four resend; the fifth sends nothing and starts the count anew.
void BLECommunication::reWriteValue() {
    if (++writeTimes_ > kMaxRewrites)
        writeTimes_ = 0;
    else if (lastWrite_)
        write(*lastWrite_);
}

// All pieces are queued at once, so no other frame and no received value comes between them.
void BLECommunication::write(const LastWrite& request) {
    for (ByteReader in(request.frame); !in.atEnd();) {
        // Each piece carries its own copy of target, type and gap, so later changes do not reach
        // pieces already queued.
        onQueue([this, piece = in.bytes(std::min(kPieceSize, in.remaining())), to = request.characteristic,
                 type = request.type, gap = writeGap] {
            // The link may drop with pieces still waiting; those then write nothing.
            if (connectedPeri_) centralMgr_->write(*connectedPeri_, to, piece, type);
            queue_.pause(gap);
        });
    }
}

void BLECommunication::onWritten(const Peripheral&, const Characteristic&, const BluetoothError& error) {
    logError(error);
    tell(&BLECommunicationDelegate::didWriteSuccess);
}

void BLECommunication::readValue(const Characteristic& characteristic) {
    if (connectedPeri_) centralMgr_->read(*connectedPeri_, characteristic);
}

void BLECommunication::onValue(const Peripheral& peripheral, const Characteristic&, const Bytes& value,
                               const BluetoothError& error) {
    logError(error);
    // The value is copied, as the message is delivered after this call.
    tellOf(peripheral, [value](auto& listener) { listener.didUpdateValue(value); });
    // Holds back queued writes for 50 ms after a value.
    queue_.pause(kReceiveGap);
}

}  // namespace vantelo::sdk
