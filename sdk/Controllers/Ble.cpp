#include "sdk/Controllers/Ble.h"

#include "platform/devices/Devices.h"
#include "sdk/Bluetooth/Uuid.h"
#include "sdk/Log.h"

namespace vantelo::sdk {
namespace {

bool failed(const char* what, const BluetoothError& error) {
    if (error) qCDebug(sdkLog, "%s: %s", what, qUtf8Printable(*error));
    return error.has_value();
}

}  // namespace

Ble::Ble() {
    if (devices().bluetooth) centralManager_ = devices().bluetooth->openCentral(*this, RunLoop::main());
}

void Ble::setServiceUUID(const QString& service, const QString& writeUUID, const QString& noticeUUID) {
    write_ = {parseUuid(service), parseUuid(writeUUID)};
    notice_ = {parseUuid(service), parseUuid(noticeUUID)};
}

void Ble::scan(Duration duration) {
    timer_.startCountdown(duration, [this] { stopScan(); });
    foundDevices_.clear();
    foundIdentifiers_.clear();
    if (centralManager_) centralManager_->scan();
}

void Ble::stopScan() {
    if (centralManager_) centralManager_->stopScan();
}

void Ble::onDiscovered(const Peripheral& peripheral, const Advertisement& advertisement, int rssi) {
    if (foundIdentifiers_.contains(peripheral.identifier)) return;
    foundIdentifiers_.insert(peripheral.identifier);
    const FoundDevice device{peripheral, advertisement, rssi};
    foundDevices_.append(device);
    if (delegate) delegate->didFoundDevice(device, foundDevices_);
}

void Ble::connect(const Peripheral& peripheral) {
    discoveredPeripheral_ = peripheral;
    if (centralManager_) centralManager_->connect(peripheral);
}

bool Ble::isPeripheralConnected(const Peripheral& peripheral) const {
    return centralManager_ && centralManager_->isConnected(peripheral);
}

void Ble::onConnectFailed(const Peripheral& peripheral, const BluetoothError& error) {
    qCDebug(sdkLog, "Failed to connect to %s. (%s)", qUtf8Printable(peripheral.name),
            qUtf8Printable(error.value_or("")));
    cleanup();
}

void Ble::onConnected(const Peripheral& peripheral) {
    qCDebug(sdkLog, "Peripheral Connected");
    stopScan();
    qCDebug(sdkLog, "Scanning stopped");
    centralManager_->discoverServices(peripheral);
}

void Ble::onServicesDiscovered(const Peripheral& peripheral, const QList<QUuid>& services,
                               const BluetoothError& error) {
    if (failed("Error discovering services", error)) return cleanup();
    qCDebug(sdkLog).nospace() << "didDiscoverServices:" << services;
    if (services.contains(write_.service)) centralManager_->discoverCharacteristics(peripheral, write_.service);
}

void Ble::onCharacteristicsDiscovered(const Peripheral& peripheral, const QUuid& service,
                                      const QList<Characteristic>& characteristics, const BluetoothError& error) {
    if (failed("Error discovering characteristics", error)) return cleanup();
    qCDebug(sdkLog).nospace() << "didDiscoverCharacteristicsForService:" << service;
    characteristics_ = characteristics;
    if (characteristics.contains(notice_)) centralManager_->setNotify(peripheral, notice_, true);
    if (delegate) delegate->didConnected();
}

void Ble::onNotifyStateChanged(const Peripheral& peripheral, const Characteristic& characteristic, bool isOn,
                               const BluetoothError& error) {
    failed("Error changing notification state", error);
    if (characteristic != notice_) return;
    isNotifying_ = isOn;
    qCDebug(sdkLog, isOn ? "Notification began on %s" : "Notification stopped on %s.  Disconnecting",
            qUtf8Printable(characteristic.uuid.toString()));
    if (!isOn) centralManager_->cancelConnection(peripheral);
}

void Ble::writeValue(ByteView bytes) {
    const auto found = std::ranges::find(characteristics_, write_);
    if (!discoveredPeripheral_ || found == characteristics_.end()) return;
    centralManager_->write(*discoveredPeripheral_, *found, bytes,
                           found->canWriteWithoutResponse ? WriteType::WithoutResponse : WriteType::WithResponse);
}

void Ble::onValue(const Peripheral&, const Characteristic&, const Bytes& value, const BluetoothError& error) {
    if (!failed("Error discovering characteristics", error) && delegate) delegate->didUpdateValue(value);
}

void Ble::cleanup() {
    if (!discoveredPeripheral_ || !isPeripheralConnected(*discoveredPeripheral_)) return;
    if (isNotifying_)
        centralManager_->setNotify(*discoveredPeripheral_, notice_, false);
    else
        centralManager_->cancelConnection(*discoveredPeripheral_);
}

void Ble::onDisconnected(const Peripheral&, const BluetoothError&) {
    qCDebug(sdkLog, "Peripheral Disconnected");
    discoveredPeripheral_.reset();
    characteristics_.clear();
    isNotifying_ = false;
    if (delegate) delegate->didDisconnected();
}

}  // namespace vantelo::sdk
