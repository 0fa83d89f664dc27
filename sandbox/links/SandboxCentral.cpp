/*
 * Carries requests to simulated devices and their answers back to the delegate. A request passes
 * through sendTo(), which runs it on the sandbox's loop after the latency; its answer passes
 * through report(), which calls the delegate on the caller's own loop after the same latency
 * again. Links are made only in listen() and ended only in unlink(), and a link exists as long as
 * the device's central_ points here.
 */
#include "sandbox/links/SandboxCentral.h"

namespace vantelo::sandbox {
namespace {

using Delegate = BluetoothCentralDelegate;

constexpr Duration kAdvertisingInterval = 100ms;

RunLoop& airLoop() {
    return RunLoop::named("sandbox");
}

// An empty error means that the device has the characteristic.
BluetoothError errorFor(const BluetoothDevice& device, const Characteristic& characteristic) {
    return device.characteristics.contains(characteristic) ? std::nullopt : BluetoothError("The handle is invalid.");
}

}  // namespace

SandboxCentral::SandboxCentral(SandboxBluetooth& air, Delegate& delegate, RunLoop& loop)
    : air_(&air), delegate_(&delegate), loop_(loop) {
    announceState();
}

void SandboxCentral::announceState() {
    // The state is captured now but stored on delivery, so state() changes together with what the
    // delegate hears. Losing power ends the scan, and power's return does not resume it.
    loop_.after(*this, kLatency, [this, state = air_->state_] {
        state_ = state;
        if (state != BluetoothState::PoweredOn) isScanning_ = false;
        if (delegate_) delegate_->onStateChanged(state);
    });
}

void SandboxCentral::scan() {
    isScanning_ = true;
    // Forgetting the earlier reports lets a new scan report the same devices again.
    reported_.clear();
    listen();
}

void SandboxCentral::listen() {
    // This is a single look, not a repeating one, so whatever may give it something to find has to
    // call listen() again: a new scan, a wanted connection, a broken link or a device coming into
    // reach.
    airLoop().after(*this, kAdvertisingInterval, [this] {
        for (BluetoothDevice* device : reachable()) {
            const QString& identifier = device->peripheral.identifier;
            // A linked device is passed over whichever central holds it, so a second central has
            // to wait until the link ends.
            if (device->isLinked()) continue;
            // Removing the identifier both tests for the wish and uses it up, so one connect()
            // makes one link. A wish comes before the scan: the device is then reported as
            // connected, not as discovered.
            if (wanted_.remove(identifier)) {
                device->central_ = this;
                device->onLinked();
                report(&Delegate::onConnected, device->peripheral);
            } else if (isScanning_ && !reported_.contains(identifier)) {
                reported_.insert(identifier);
                report(&Delegate::onDiscovered, device->peripheral, device->advertisement, device->rssi);
            }
        }
    });
}

std::optional<Peripheral> SandboxCentral::retrievePeripheral(const QString& identifier) const {
    for (const BluetoothDevice* device : reachable())
        if (device->peripheral.identifier == identifier) return device->peripheral;
    return std::nullopt;
}

void SandboxCentral::connect(const Peripheral& peripheral) {
    if (isConnected(peripheral)) return report(&Delegate::onConnected, peripheral);
    // The wish has no time limit. It stays until the device turns up or cancelConnection()
    // withdraws it.
    wanted_.insert(peripheral.identifier);
    listen();
}

void SandboxCentral::cancelConnection(const Peripheral& peripheral) {
    // Withdrawing a connection that is still waiting reports nothing; only a link that exists
    // leads to onDisconnected.
    wanted_.remove(peripheral.identifier);
    if (BluetoothDevice* device = linked(peripheral)) unlink(*device, std::nullopt);
}

void SandboxCentral::unlink(BluetoothDevice& device, const BluetoothError& error) {
    // The link is cleared before onUnlinked(), so the device already counts as unlinked there and
    // its notifications go nowhere. The closing listen() needs it cleared too, or it would pass
    // the device over.
    device.central_ = nullptr;
    device.notifying_.clear();
    device.onUnlinked();
    report(&Delegate::onDisconnected, device.peripheral, error);
    listen();
}

void SandboxCentral::discoverServices(const Peripheral& peripheral) {
    sendTo(peripheral, [this](BluetoothDevice& device) {
        QList<QUuid> services;
        // Several characteristics can share a service, which is listed once, where it first
        // appears.
        for (const Characteristic& characteristic : device.characteristics)
            if (!services.contains(characteristic.service)) services.append(characteristic.service);
        report(&Delegate::onServicesDiscovered, device.peripheral, services, std::nullopt);
    });
}

void SandboxCentral::discoverCharacteristics(const Peripheral& peripheral, const QUuid& service) {
    sendTo(peripheral, [=, this](BluetoothDevice& device) {
        QList<Characteristic> found = device.characteristics;
        found.removeIf([&](const Characteristic& characteristic) { return characteristic.service != service; });
        report(&Delegate::onCharacteristicsDiscovered, device.peripheral, service, found, std::nullopt);
    });
}

void SandboxCentral::setNotify(const Peripheral& peripheral, const Characteristic& characteristic, bool isOn) {
    sendTo(peripheral, [=, this](BluetoothDevice& device) {
        BluetoothError error = errorFor(device, characteristic);
        if (!error && isOn && device.refusedNotifications.contains(characteristic))
            error = BluetoothError("The request is not supported.");
        // Removing it first keeps the characteristic listed once when notifications are turned on
        // twice.
        device.notifying_.removeAll(characteristic);
        if (isOn && !error) device.notifying_.append(characteristic);
        report(&Delegate::onNotifyStateChanged, device.peripheral, characteristic, isOn && !error, error);
    });
}

void SandboxCentral::read(const Peripheral& peripheral, const Characteristic& characteristic) {
    sendTo(peripheral, [=, this](BluetoothDevice& device) {
        const BluetoothError error = errorFor(device, characteristic);
        report(&Delegate::onValue, device.peripheral, characteristic, error ? Bytes() : device.onRead(characteristic),
               error);
    });
}

void SandboxCentral::write(const Peripheral& peripheral, const Characteristic& characteristic, ByteView value,
                           WriteType type) {
    // The value is copied because the message runs later, when the caller's bytes may be gone.
    sendTo(peripheral, [=, this, value = toBytes(value)](BluetoothDevice& device) {
        const BluetoothError error = errorFor(device, characteristic);
        // The acknowledgement is queued before the device acts, so notifications that onWrite()
        // sends arrive after it. Without a response, a wrong characteristic goes unreported.
        if (type == WriteType::WithResponse) report(&Delegate::onWritten, device.peripheral, characteristic, error);
        if (!error) device.onWrite(characteristic, value);
    });
}

BluetoothDevice* SandboxCentral::linked(const Peripheral& peripheral) const {
    for (BluetoothDevice* device : reachable())
        if (device->peripheral == peripheral && device->central_.get() == this) return device;
    return nullptr;
}

void SandboxCentral::sendTo(const Peripheral& peripheral, std::function<void(BluetoothDevice&)> message) {
    if (!isConnected(peripheral)) return;
    airLoop().after(*this, kLatency, [=, this] {
        // The link is looked up again on arrival, so a request whose link broke on the way is
        // dropped without an answer.
        if (BluetoothDevice* device = linked(peripheral)) message(*device);
    });
}

}  // namespace vantelo::sandbox
