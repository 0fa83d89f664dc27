#include "readers/aldun/bluetooth/ADBluetoothController.h"

#include "platform/core/Shared.h"
#include "platform/devices/Devices.h"
#include "readers/aldun/AldunCommunicationManagerBase.h"

namespace vantelo::aldun {
namespace {

using Module = AldunMyPeripheral;

const QUuid kTransparentService("49535343-FE7D-4AE5-8FA9-9FAFD205E455");
const QUuid kWriteUuid("49535343-8841-43F4-A8D4-ECBE34729BB3");
const QUuid kNotifyUuid("49535343-1E4D-4BD9-BA61-23C647249616");
const QUuid kConnectionParameterUuid("49535343-6DAA-4D02-ABF6-19569ACA69FE");
const QUuid kAirPatchUuid("49535343-ACA3-481C-91EC-D85E28A60318");
constexpr QUuid kDeviceInformationService = bluetoothUuid(0x180A);

constexpr Duration kScanDelay = 500ms;
constexpr Duration kRestBeforeOpen = 1s;
constexpr Duration kRestAfterOpen = 100ms;
constexpr Duration kLongestClose = 10s;

QUuid uuidOf(const QString& text) {
    constexpr int kShortFormDigits = 4;
    return text.size() == kShortFormDigits ? bluetoothUuid(text.toUShort(nullptr, 16)) : QUuid(text);
}

}  // namespace

ADBluetoothController& ADBluetoothController::getInstance() {
    using Facade = AldunCommunicationManagerBase;
    static Shared<ADBluetoothController> instance([] {
        return new ADBluetoothController(
            {.parse = [](ByteView frame, RetData& record) { return Facade::getInstance().takeReply(frame, record); },
             .onLinkLost = [] { Facade::getInstance().abandonCommand(); }});
    });
    return *instance;
}

void ADBluetoothController::open() {
    manager_ = devices().bluetooth->openCentral(*this, RunLoop::named("aps.processUpgrade.queue"));
}

void ADBluetoothController::onStateChanged(BluetoothState) {
    if (!std::exchange(bleComplete_, true)) log_("蓝牙对象初始化完成");
    isLECapableHardware();
}

bool ADBluetoothController::isLECapableHardware() {
    const BluetoothState state = manager_->state();
    if (state == BluetoothState::PoweredOn) return true;
    commState_ = false;
    if (state == BluetoothState::PoweredOff)
        tell(&AldunListener::onError, kPoweredOff, QString("从控制中心关掉了蓝牙"));
    return false;
}

void ADBluetoothController::configureTransparentServiceUUID(const QString& service, const QString& txUUID,
                                                            const QString& rxUUID) {
    transServiceUUID_ = uuidOf(service);
    transTxUUID_ = uuidOf(txUUID);
    transRxUUID_ = uuidOf(rxUUID);
}

void ADBluetoothController::configureDeviceInformationServiceUUID(const QString& UUID1, const QString& UUID2) {
    disUUID1_ = uuidOf(UUID1);
    disUUID2_ = uuidOf(UUID2);
}

void ADBluetoothController::startScan() {
    devicesList_.clear();
    scanStart_ = RunLoop::main().after(*this, kScanDelay, [this] {
        manager_->stopScan();
        manager_->scan();
    });
}

void ADBluetoothController::stopScan() {
    // A search stopped before its scan has begun never scans, so no scan runs on that nobody waits for.
    scanStart_.cancel();
    manager_->stopScan();
}

void ADBluetoothController::onDiscovered(const Peripheral& peripheral, const Advertisement& advertisement, int) {
    const QString& localName = advertisement.localName;
    if (localName.isNull()) return;
    const bool hasTwoNames = !peripheral.name.isEmpty() && peripheral.name != localName;
    addDiscoverPeripheral(peripheral, hasTwoNames ? QString("%1(%2)").arg(localName, peripheral.name) : localName);
}

ADBluetoothController::Device ADBluetoothController::listed(const Peripheral& peripheral) const {
    return devicesList_.value(peripheral.identifier);
}

ADBluetoothController::Device ADBluetoothController::linked(const Peripheral& peripheral) const {
    return connectedPeripheral_ && connectedPeripheral_->peripheral == peripheral ? connectedPeripheral_ : nullptr;
}

ADBluetoothController::Device ADBluetoothController::addDiscoverPeripheral(const Peripheral& peripheral,
                                                                           const QString& advName) {
    Device device = listed(peripheral);
    if (!device) {
        log_("搜索到设备:", advName);
        device = devicesList_[peripheral.identifier] = std::make_shared<Module>(*manager_, peripheral);
        RunLoop::main().post(*this, [=, this] { updateUI(peripheral, advName); });
    }
    device->advName = advName;
    return device;
}

void ADBluetoothController::updateUI(const Peripheral& peripheral, const QString& advName) {
    const QString identifier = peripheral.identifier.isEmpty() ? "00000000" : peripheral.identifier;
    if (addeviceListener_) addeviceListener_->discoverOneDevice(peripheral);
    if (addeviceListener_)
        addeviceListener_->discoverBLeDevice({{identifier, advName}, {DeviceSearchListener::kMainKey, identifier}});
}

void ADBluetoothController::removeMyPeripheral(const Peripheral& peripheral) {
    if (const Device device = listed(peripheral)) {
        device->connectStaus = Module::Status::Idle;
        devicesList_.remove(peripheral.identifier);
    }
}

int ADBluetoothController::openDevice(const QString& identifier, CommunicationCallBack* cbDelegate, long timeout) {
    return openFound(cbDelegate, timeout, [&] {
        const std::optional<Peripheral> peripheral = manager_->retrievePeripheral(identifier);
        return peripheral ? addDiscoverPeripheral(*peripheral, peripheral->name) : nullptr;
    });
}

int ADBluetoothController::openDevice(const Peripheral& peripheral, CommunicationCallBack* cb, long timeout) {
    return openFound(cb, timeout, [&] { return listed(peripheral); });
}

int ADBluetoothController::openFound(CommunicationCallBack* callback, long timeout,
                                     const std::function<Device()>& find) {
    setCommunication(callback);
    if (commState_) return 0;
    scanStart_.cancel();
    runFor(kRestBeforeOpen);
    log_("aldun openDevice");
    stopScan();
    // The attempt before may have come through during the rest.
    if (commState_) return 0;

    startopen_ = false;
    if (const Device device = find()) aimAt(device);
    if (runUntil([this] { return startopen_; }, wholeSeconds(timeout)))
        runFor(kRestAfterOpen);
    else
        log_("蓝牙连接超时");
    log_(commState_ ? "蓝牙连接成功" : "蓝牙连接失败");
    return commState_ ? 0 : -1;
}

// A request for another reader could otherwise come through later and take the link over.
void ADBluetoothController::aimAt(const Device& device) {
    const Device previous = std::exchange(myCurrentPeripheral_, device);
    if (previous && previous->peripheral != device->peripheral) disconnectDevice(previous);
    device->connectStaus = Module::Status::Connecting;
    manager_->connect(device->peripheral);
}

void ADBluetoothController::connectDevice(const Device& device) {
    if (device->connectStaus == Module::Status::Idle) aimAt(device);
}

void ADBluetoothController::disconnectDevice(const Device& device) {
    manager_->cancelConnection(device->peripheral);
}

void ADBluetoothController::closeDevice() {
    if (!commState_) return;
    connectedPeripheral_->canSendData = false;
    connectedPeripheral_->setTransDataNotification(false);
    disconnectDevice(connectedPeripheral_);
    // A radio that never reports the disconnection does not hold the caller for good.
    runUntil([this] { return !commState_; }, kLongestClose);
    commState_ = false;
    startopen_ = true;
    tell(&CommunicationCallBack::closeOk);
}

ADBluetoothController::Device ADBluetoothController::storeMyPeripheral(const Peripheral& peripheral) {
    const bool isAskedFor = myCurrentPeripheral_ && myCurrentPeripheral_->peripheral == peripheral;
    Device device = isAskedFor ? myCurrentPeripheral_ : listed(peripheral);
    if (!device) device = std::make_shared<Module>(*manager_, peripheral);
    device->connectStaus = Module::Status::Connected;
    return device;
}

void ADBluetoothController::onConnected(const Peripheral& peripheral) {
    connectedPeripheral_ = storeMyPeripheral(peripheral);
    connectedPeripheral_->transDataDelegate = this;
    connectedPeripheral_->deviceInfoDelegate = connectedPeripheral_->proprietaryDelegate = &revisionCheck_;
    assembler_.reset();
    manager_->discoverServices(peripheral);
}

void ADBluetoothController::onConnectFailed(const Peripheral&, const BluetoothError& error) {
    log_("didFailToConnectPeripheral,连接失败", error.value_or(QString()));
}

void ADBluetoothController::onDisconnected(const Peripheral& peripheral, const BluetoothError& error) {
    // A reader that is neither linked nor asked for, such as the one given up for another, says nothing of the link.
    const Device device = linked(peripheral);
    if (!device && (!myCurrentPeripheral_ || myCurrentPeripheral_->peripheral != peripheral)) return;
    log_("disconnected", error.value_or(QString()));
    if (device) device->onDisconnected();
    connectedPeripheral_.reset();
    commState_ = false;
    startopen_ = true;
    client_.onLinkLost();
    tell(&AldunListener::onError, error ? kLinkLost : kClosed, error.value_or(QString()));
}

void ADBluetoothController::onServicesDiscovered(const Peripheral& peripheral, const QList<QUuid>& services,
                                                 const BluetoothError&) {
    for (const QUuid& service : services)
        if (service == kDeviceInformationService || service == kTransparentService || service == transServiceUUID_)
            manager_->discoverCharacteristics(peripheral, service);
}

void ADBluetoothController::onCharacteristicsDiscovered(const Peripheral& peripheral, const QUuid& service,
                                                        const QList<Characteristic>& characteristics,
                                                        const BluetoothError&) {
    // The characteristics go to the record of the reader that is connected, whichever the search listed first.
    const Device device = linked(peripheral);
    if (!device) return;
    if (service != kDeviceInformationService) device->canSendData = true;
    for (const Characteristic& characteristic : characteristics) adopt(*device, characteristic);
    if (device->canSendData) device->readHardwareRevision();
}

void ADBluetoothController::adopt(Module& device, const Characteristic& characteristic) {
    const bool isCustom = !transServiceUUID_.isNull();
    const QUuid uart = isCustom ? transServiceUUID_ : kTransparentService;
    const std::pair<Characteristic, Module::Slot*> places[] = {
        {{uart, isCustom ? transRxUUID_ : kWriteUuid}, &device.transparentDataWriteChar},
        {{uart, isCustom ? transTxUUID_ : kNotifyUuid}, &device.transparentDataReadChar},
        {{kTransparentService, kConnectionParameterUuid}, &device.connectionParameterChar},
        {{kTransparentService, kAirPatchUuid}, &device.airPatchChar},
        {{kDeviceInformationService, bluetoothUuid(0x2A29)}, &device.manufactureNameChar},
        {{kDeviceInformationService, bluetoothUuid(0x2A24)}, &device.modelNumberChar},
        {{kDeviceInformationService, bluetoothUuid(0x2A25)}, &device.serialNumberChar},
        {{kDeviceInformationService, bluetoothUuid(0x2A27)}, &device.hardwareRevisionChar},
        {{kDeviceInformationService, bluetoothUuid(0x2A26)}, &device.firmwareRevisionChar},
        {{kDeviceInformationService, bluetoothUuid(0x2A28)}, &device.softwareRevisionChar},
        {{kDeviceInformationService, bluetoothUuid(0x2A23)}, &device.systemIDChar},
        {{kDeviceInformationService, bluetoothUuid(0x2A2A)}, &device.certDataListChar},
        {{kDeviceInformationService, disUUID1_}, &device.specificChar1},
        {{kDeviceInformationService, disUUID2_}, &device.specificChar2},
    };
    const auto place = std::ranges::find(places, characteristic, [](const auto& place) { return place.first; });
    if (place == std::end(places)) return;
    Module::Slot* slot = place->second;
    *slot = characteristic;

    if (slot == &device.transparentDataWriteChar) {
        markUsable();
    } else if (slot == &device.transparentDataReadChar) {
        device.setTransDataNotification(true);
    } else if (slot == &device.airPatchChar) {
        manager_->setNotify(device.peripheral, characteristic, true);
        device.flowControl.enable(characteristic);
    }
}

void ADBluetoothController::markUsable() {
    commState_ = true;
    startopen_ = true;
}

// A switch that failed leaves the link as it was.
void ADBluetoothController::onNotifyStateChanged(const Peripheral& peripheral, const Characteristic& characteristic,
                                                 bool isOn, const BluetoothError& error) {
    const Device device = linked(peripheral);
    if (!device || error) return;
    if (characteristic == device->transparentDataReadChar) device->isNotifying = isOn;
    device->tell(device->transDataDelegate, &MyPeripheralDelegate::didUpdateTransDataNotifyStatus, isOn);
}

void ADBluetoothController::onValue(const Peripheral& peripheral, const Characteristic& characteristic,
                                    const Bytes& value, const BluetoothError& error) {
    if (const Device device = linked(peripheral)) device->onValue(characteristic, value, error);
}

void ADBluetoothController::onWritten(const Peripheral& peripheral, const Characteristic& characteristic,
                                      const BluetoothError& error) {
    if (error) log_("write failed:", *error);
    if (const Device device = linked(peripheral); device && characteristic == device->transparentDataWriteChar)
        device->tell(device->transDataDelegate, &MyPeripheralDelegate::didSendTransparentDataStatus, error);
}

}  // namespace vantelo::aldun
