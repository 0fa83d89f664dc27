#include "platform/devices/qt/QtBluetooth.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QSet>

#include "platform/devices/qt/QtBluetoothLink.h"

namespace vantelo {
namespace {

using Delegate = BluetoothCentralDelegate;
using Scanner = QBluetoothDeviceDiscoveryAgent;

// A peripheral's identifier is its address.
class QtCentral : public BluetoothCentral {
public:
    QtCentral(Delegate& delegate, RunLoop& loop) : reporter_(delegate, loop) {
        loop.post(reporter_, [this] { openAdapter(); });
    }

    BluetoothState state() const override { return state_; }

    void scan() override {
        if (state_ != BluetoothState::PoweredOn) return;
        if (!scanner_) openScanner();
        reportedInScan_.emplace();
        scanner_->start(Scanner::LowEnergyMethod);
    }

    void stopScan() override {
        reportedInScan_.reset();
        if (scanner_) scanner_->stop();
    }

    std::optional<Peripheral> retrievePeripheral(const QString& identifier) const override {
        if (QBluetoothAddress(identifier).isNull()) return std::nullopt;
        return Peripheral{identifier, names_.value(identifier)};
    }

    void connect(const Peripheral& peripheral) override {
        if (state_ != BluetoothState::PoweredOn)
            return reporter_.tell(&Delegate::onConnectFailed, peripheral, "Bluetooth is off");
        std::unique_ptr<QtBluetoothLink>& link = links_[peripheral.identifier];
        if (link && link->isConnected()) return reporter_.tell(&Delegate::onConnected, peripheral);
        if (link && !link->hasEnded()) return;
        link.reset();
        QBluetoothDeviceInfo device(QBluetoothAddress(peripheral.identifier), peripheral.name, 0);
        device.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        link = std::make_unique<QtBluetoothLink>(peripheral, device, reporter_);
    }

    void cancelConnection(const Peripheral& peripheral) override {
        if (const auto link = links_.extract(peripheral.identifier)) link.mapped()->end(std::nullopt);
    }

    bool isConnected(const Peripheral& peripheral) const override { return connected(peripheral) != nullptr; }

    void discoverServices(const Peripheral& peripheral) override {
        if (auto* link = connected(peripheral)) link->discoverServices();
    }
    void discoverCharacteristics(const Peripheral& peripheral, const QUuid& service) override {
        if (auto* link = connected(peripheral)) link->discoverCharacteristics(service);
    }
    void setNotify(const Peripheral& peripheral, const Characteristic& characteristic, bool isOn) override {
        if (auto* link = connected(peripheral)) link->setNotify(characteristic, isOn);
    }
    void read(const Peripheral& peripheral, const Characteristic& characteristic) override {
        if (auto* link = connected(peripheral)) link->read(characteristic);
    }
    void write(const Peripheral& peripheral, const Characteristic& characteristic, ByteView value,
               WriteType type) override {
        if (auto* link = connected(peripheral)) link->write(characteristic, value, type);
    }

private:
    QtBluetoothLink* connected(const Peripheral& peripheral) const {
        const auto link = links_.find(peripheral.identifier);
        return link != links_.end() && link->second->isConnected() ? link->second.get() : nullptr;
    }

    void openAdapter() {
        adapter_ = std::make_unique<QBluetoothLocalDevice>();
        if (!adapter_->isValid()) return setState(BluetoothState::Unsupported);
        const auto follow = [this](QBluetoothLocalDevice::HostMode mode) {
            setState(mode == QBluetoothLocalDevice::HostPoweredOff ? BluetoothState::PoweredOff
                                                                   : BluetoothState::PoweredOn);
        };
        QObject::connect(adapter_.get(), &QBluetoothLocalDevice::hostModeStateChanged, follow);
        follow(adapter_->hostMode());
    }

    void setState(BluetoothState state) {
        if (std::exchange(state_, state) == state) return;
        reporter_.tell(&Delegate::onStateChanged, state);
        if (state == BluetoothState::PoweredOn) return;
        stopScan();
        for (const auto& [identifier, link] : links_) link->end("Bluetooth is off");
    }

    void openScanner() {
        scanner_ = std::make_unique<Scanner>();
        scanner_->setLowEnergyDiscoveryTimeout(0);  // Until it is stopped.
        // A device that the system remembers shows that it is near by an update.
        const auto report = [this](const QBluetoothDeviceInfo& device) { reportOnce(device); };
        QObject::connect(scanner_.get(), &Scanner::deviceDiscovered, report);
        QObject::connect(scanner_.get(), &Scanner::deviceUpdated, report);
        QObject::connect(scanner_.get(), &Scanner::errorOccurred, [this](Scanner::Error error) {
            if (error == Scanner::MissingPermissionsError) setState(BluetoothState::Unauthorized);
        });
    }

    void reportOnce(const QBluetoothDeviceInfo& device) {
        const Peripheral peripheral{device.address().toString(), device.name()};
        const bool isHeard = device.rssi() != 0;
        if (!isHeard || !reportedInScan_ || reportedInScan_->contains(peripheral.identifier)) return;
        reportedInScan_->insert(peripheral.identifier);
        names_[peripheral.identifier] = peripheral.name;
        const QList<QBluetoothUuid> services = device.serviceUuids();
        const Advertisement advertisement{peripheral.name.isEmpty() ? QString() : peripheral.name,
                                          {services.begin(), services.end()}};
        reporter_.tell(&Delegate::onDiscovered, peripheral, advertisement, device.rssi());
    }

    BluetoothReporter reporter_;
    BluetoothState state_ = BluetoothState::Unknown;
    // Nothing between scans.
    std::optional<QSet<QString>> reportedInScan_;
    QMap<QString, QString> names_;
    std::map<QString, std::unique_ptr<QtBluetoothLink>> links_;
    std::unique_ptr<Scanner> scanner_;
    std::unique_ptr<QBluetoothLocalDevice> adapter_;
};

}  // namespace

std::unique_ptr<BluetoothCentral> QtBluetooth::openCentral(BluetoothCentralDelegate& delegate, RunLoop& loop) {
    return std::make_unique<QtCentral>(delegate, loop);
}

}  // namespace vantelo
