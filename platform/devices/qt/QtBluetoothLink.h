#pragma once

#include <QLowEnergyController>
#include <deque>
#include <map>

#include "platform/devices/BluetoothCentral.h"

namespace vantelo {

// The way to a central's delegate: each call is posted to its run loop, and dropped once the central is gone.
struct BluetoothReporter : Owner {
    BluetoothReporter(BluetoothCentralDelegate& delegate, RunLoop& loop) : delegate(&delegate), loop(loop) {}

    void tell(auto method, auto... arguments) const {
        loop.post(*this, [=, this] {
            if (delegate) (delegate.get()->*method)(arguments...);
        });
    }

    Weak<BluetoothCentralDelegate> delegate;
    RunLoop& loop;
};

// One connection of QtBluetooth to a peripheral, from the attempt to its end.
class QtBluetoothLink {
public:
    QtBluetoothLink(Peripheral peripheral, const QBluetoothDeviceInfo& device, const BluetoothReporter& reporter);
    ~QtBluetoothLink();

    bool isConnected() const { return phase_ == Phase::Connected; }
    bool hasEnded() const { return phase_ == Phase::Ended; }
    // Reports the end, once: a failure to connect or a disconnection.
    void end(const BluetoothError& error);

    void discoverServices();
    void discoverCharacteristics(const QUuid& serviceUuid);
    void setNotify(const Characteristic& characteristic, bool isOn);
    void read(const Characteristic& characteristic);
    void write(const Characteristic& characteristic, ByteView value, WriteType type);

private:
    enum class Phase { Connecting, Connected, Ended };
    // A request is named after the error with which Qt fails it.
    using Request = QLowEnergyService::ServiceError;

    struct Service {
        QLowEnergyService* gatt = nullptr;
        // Qt's errors do not name the characteristic, but requests are answered in order.
        std::map<Request, std::deque<Characteristic>> pending;
    };

    Service* openService(const QUuid& uuid);
    void observe(Service& service);
    void reportServices(const BluetoothError& error);
    void reportCharacteristics(const Service& service);
    // Notes the request as pending; or fails it, when the peripheral has no such characteristic.
    std::optional<QLowEnergyCharacteristic> begin(Request request, const Characteristic& characteristic);
    void complete(Service& service, Request request, const QByteArray& value, const BluetoothError& error);
    void answer(Request request, const Characteristic& characteristic, const QByteArray& value,
                const BluetoothError& error);
    QLowEnergyCharacteristic find(const Characteristic& characteristic) const;

    void tell(auto method, auto... arguments) const {
        if (!hasEnded()) reporter_.tell(method, peripheral_, arguments...);
    }

    Peripheral peripheral_;
    const BluetoothReporter& reporter_;
    Phase phase_ = Phase::Connecting;
    bool isDiscovering_ = false;
    std::map<QUuid, Service> services_;
    std::unique_ptr<QLowEnergyController> controller_;
};

}  // namespace vantelo
