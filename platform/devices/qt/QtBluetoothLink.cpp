#include "platform/devices/qt/QtBluetoothLink.h"

#include "platform/core/QtBytes.h"

namespace vantelo {
namespace {

using Delegate = BluetoothCentralDelegate;

constexpr auto kRead = QLowEnergyService::CharacteristicReadError;
constexpr auto kWrite = QLowEnergyService::CharacteristicWriteError;
constexpr auto kSetNotify = QLowEnergyService::DescriptorWriteError;
const BluetoothError kSuccess;

QByteArray notifyConfiguration(const QLowEnergyCharacteristic& characteristic, bool isOn) {
    if (!isOn) return QLowEnergyCharacteristic::CCCDDisable;
    return characteristic.properties().testFlag(QLowEnergyCharacteristic::Notify)
               ? QLowEnergyCharacteristic::CCCDEnableNotification
               : QLowEnergyCharacteristic::CCCDEnableIndication;
}

}  // namespace

QtBluetoothLink::QtBluetoothLink(Peripheral peripheral, const QBluetoothDeviceInfo& device,
                                 const BluetoothReporter& reporter)
    : peripheral_(std::move(peripheral)),
      reporter_(reporter),
      controller_(QLowEnergyController::createCentral(device)) {
    const QLowEnergyController* controller = controller_.get();
    QObject::connect(controller, &QLowEnergyController::connected, [this] {
        if (phase_ != Phase::Connecting) return;
        phase_ = Phase::Connected;
        tell(&Delegate::onConnected);
    });
    QObject::connect(controller, &QLowEnergyController::disconnected, [this] { end("The peripheral disconnected"); });
    QObject::connect(controller, &QLowEnergyController::discoveryFinished, [this] { reportServices(kSuccess); });
    QObject::connect(controller, &QLowEnergyController::errorOccurred, [this, controller] {
        if (isDiscovering_) reportServices(controller->errorString());
        end(controller->errorString());
    });
    controller_->connectToDevice();
}

QtBluetoothLink::~QtBluetoothLink() {
    phase_ = Phase::Ended;
    controller_->disconnectFromDevice();
    controller_.reset();
}

void QtBluetoothLink::end(const BluetoothError& error) {
    tell(error && !isConnected() ? &Delegate::onConnectFailed : &Delegate::onDisconnected, error);
    phase_ = Phase::Ended;
}

void QtBluetoothLink::discoverServices() {
    // Qt discovers only once for each connection.
    if (controller_->state() == QLowEnergyController::DiscoveredState) return reportServices(kSuccess);
    isDiscovering_ = true;
    controller_->discoverServices();
}

void QtBluetoothLink::reportServices(const BluetoothError& error) {
    isDiscovering_ = false;
    const QList<QBluetoothUuid> uuids = controller_->services();
    tell(&Delegate::onServicesDiscovered, QList<QUuid>(uuids.begin(), uuids.end()), error);
}

void QtBluetoothLink::discoverCharacteristics(const QUuid& serviceUuid) {
    const Service* service = openService(serviceUuid);
    if (!service)
        tell(&Delegate::onCharacteristicsDiscovered, serviceUuid, QList<Characteristic>(), "No such service");
    else if (service->gatt->state() == QLowEnergyService::RemoteServiceDiscovered)
        reportCharacteristics(*service);
    else
        service->gatt->discoverDetails(QLowEnergyService::SkipValueDiscovery);
}

void QtBluetoothLink::reportCharacteristics(const Service& service) {
    const QUuid serviceUuid = service.gatt->serviceUuid();
    QList<Characteristic> found;
    for (const QLowEnergyCharacteristic& characteristic : service.gatt->characteristics())
        found.append({serviceUuid, characteristic.uuid(),
                      characteristic.properties().testFlag(QLowEnergyCharacteristic::Write),
                      characteristic.properties().testFlag(QLowEnergyCharacteristic::WriteNoResponse)});
    tell(&Delegate::onCharacteristicsDiscovered, serviceUuid, found, kSuccess);
}

QtBluetoothLink::Service* QtBluetoothLink::openService(const QUuid& uuid) {
    if (services_.contains(uuid)) return &services_[uuid];
    QLowEnergyService* gatt = controller_->createServiceObject(QBluetoothUuid(uuid), controller_.get());
    if (!gatt) return nullptr;
    Service& service = services_[uuid] = {gatt};
    observe(service);
    return &service;
}

void QtBluetoothLink::observe(Service& service) {
    const QLowEnergyService* gatt = service.gatt;
    const QUuid uuid = gatt->serviceUuid();
    const auto succeed = [this, &service](Request request) {
        return
            [=, this, &service](const auto&, const QByteArray& value) { complete(service, request, value, kSuccess); };
    };
    QObject::connect(gatt, &QLowEnergyService::characteristicRead, succeed(kRead));
    QObject::connect(gatt, &QLowEnergyService::characteristicWritten, succeed(kWrite));
    QObject::connect(gatt, &QLowEnergyService::descriptorWritten, succeed(kSetNotify));
    QObject::connect(gatt, &QLowEnergyService::characteristicChanged,
                     [this, uuid](const QLowEnergyCharacteristic& characteristic, const QByteArray& value) {
                         answer(kRead, {uuid, characteristic.uuid()}, value, kSuccess);
                     });
    QObject::connect(gatt, &QLowEnergyService::stateChanged, [this, &service](QLowEnergyService::ServiceState state) {
        if (state == QLowEnergyService::RemoteServiceDiscovered) reportCharacteristics(service);
    });
    QObject::connect(gatt, &QLowEnergyService::errorOccurred, [this, &service, uuid](Request failed) {
        if (service.gatt->state() == QLowEnergyService::RemoteServiceDiscovered)
            complete(service, failed, {}, "The peripheral refused the request");
        else
            tell(&Delegate::onCharacteristicsDiscovered, uuid, QList<Characteristic>(), "The discovery failed");
    });
}

void QtBluetoothLink::setNotify(const Characteristic& characteristic, bool isOn) {
    if (!find(characteristic).clientCharacteristicConfiguration().isValid())
        return answer(kSetNotify, characteristic, {}, "The characteristic does not notify");
    if (const auto found = begin(kSetNotify, characteristic))
        services_[characteristic.service].gatt->writeDescriptor(found->clientCharacteristicConfiguration(),
                                                                notifyConfiguration(*found, isOn));
}

void QtBluetoothLink::read(const Characteristic& characteristic) {
    if (const auto found = begin(kRead, characteristic))
        services_[characteristic.service].gatt->readCharacteristic(*found);
}

void QtBluetoothLink::write(const Characteristic& characteristic, ByteView value, WriteType type) {
    const bool isAnswered = type == WriteType::WithResponse;
    const auto found = isAnswered ? begin(kWrite, characteristic) : find(characteristic);
    if (!found || !found->isValid()) return;
    services_[characteristic.service].gatt->writeCharacteristic(
        *found, toByteArray(value),
        isAnswered ? QLowEnergyService::WriteWithResponse : QLowEnergyService::WriteWithoutResponse);
}

QLowEnergyCharacteristic QtBluetoothLink::find(const Characteristic& characteristic) const {
    const auto service = services_.find(characteristic.service);
    if (service == services_.end() || service->second.gatt->state() != QLowEnergyService::RemoteServiceDiscovered)
        return {};
    return service->second.gatt->characteristic(QBluetoothUuid(characteristic.uuid));
}

std::optional<QLowEnergyCharacteristic> QtBluetoothLink::begin(Request request, const Characteristic& characteristic) {
    const QLowEnergyCharacteristic found = find(characteristic);
    if (!found.isValid()) {
        answer(request, characteristic, {}, "No such characteristic");
        return std::nullopt;
    }
    services_[characteristic.service].pending[request].push_back(characteristic);
    return found;
}

void QtBluetoothLink::complete(Service& service, Request request, const QByteArray& value,
                               const BluetoothError& error) {
    std::deque<Characteristic>& pending = service.pending[request];
    if (pending.empty()) return;
    answer(request, pending.front(), value, error);
    pending.pop_front();
}

void QtBluetoothLink::answer(Request request, const Characteristic& characteristic, const QByteArray& value,
                             const BluetoothError& error) {
    if (request == kRead)
        tell(&Delegate::onValue, characteristic, Bytes(value.begin(), value.end()), error);
    else if (request == kWrite)
        tell(&Delegate::onWritten, characteristic, error);
    else
        tell(&Delegate::onNotifyStateChanged, characteristic, !error && value != QLowEnergyCharacteristic::CCCDDisable,
             error);
}

}  // namespace vantelo
