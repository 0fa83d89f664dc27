/*
 * Holds what one central knows for itself: the state last announced, whether it scans, which
 * devices the scan has reported and which it still wants to connect to. Links are not kept here;
 * linked() finds them by asking the reachable devices who holds them. The run loop is kept by
 * reference and has to outlive the central.
 */
#pragma once

#include <QSet>

#include "sandbox/links/SandboxBluetooth.h"

namespace vantelo::sandbox {

// The phone's end of the sandbox's Bluetooth links. Every message takes a few milliseconds and keeps its order.
class SandboxCentral : public BluetoothCentral, public virtual Owner {
public:
    SandboxCentral(SandboxBluetooth& air, BluetoothCentralDelegate& delegate, RunLoop& loop);

    BluetoothState state() const override { return state_; }
    void scan() override;
    // Leaves wanted connections alone: a look already due still links them.
    void stopScan() override { isScanning_ = false; }
    std::optional<Peripheral> retrievePeripheral(const QString& identifier) const override;
    void connect(const Peripheral&) override;
    void cancelConnection(const Peripheral&) override;
    bool isConnected(const Peripheral& peripheral) const override { return linked(peripheral) != nullptr; }
    void discoverServices(const Peripheral&) override;
    void discoverCharacteristics(const Peripheral&, const QUuid& service) override;
    void setNotify(const Peripheral&, const Characteristic&, bool isOn) override;
    void read(const Peripheral&, const Characteristic&) override;
    void write(const Peripheral&, const Characteristic&, ByteView value, WriteType) override;

    void announceState();
    // Soon looks for devices that the scan has not reported or a connection is waiting for.
    void listen();
    // Serves both ends: cancelConnection() passes no error, while a device's dropLink() passes a
    // reason.
    void unlink(BluetoothDevice& device, const BluetoothError& error);

    template <class Callback, class... Arguments>
    void report(Callback callback, Arguments... arguments) {
        // The arguments are copied into the closure, as the caller's may be gone by then, and the
        // delegate is checked at delivery.
        loop_.after(*this, kLatency, [=, this] {
            if (delegate_) (delegate_.get()->*callback)(arguments...);
        });
    }

private:
    // Counts for one direction, so a read is answered after 10 ms.
    static constexpr Duration kLatency = 5ms;

    std::vector<BluetoothDevice*> reachable() const {
        return air_ ? air_->reachable() : std::vector<BluetoothDevice*>();
    }
    BluetoothDevice* linked(const Peripheral& peripheral) const;
    void sendTo(const Peripheral& peripheral, std::function<void(BluetoothDevice&)> message);

    Weak<SandboxBluetooth> air_;
    Weak<BluetoothCentralDelegate> delegate_;
    RunLoop& loop_;
    BluetoothState state_ = BluetoothState::Unknown;
    bool isScanning_ = false;
    QSet<QString> reported_;
    // Identifiers, not devices, so a device can be wanted before it is in reach.
    QSet<QString> wanted_;
};

}  // namespace vantelo::sandbox
