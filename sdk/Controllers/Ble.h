#pragma once

#include <QSet>

#include "sdk/CountdownTimer.h"
#include "sdk/FoundDevice.h"

namespace vantelo::sdk {

class BleDelegate : public virtual Owner {
public:
    virtual void didFoundDevice(const FoundDevice&, const FoundDevices& /*all*/) {}
    virtual void didConnected() {}
    virtual void didDisconnected() {}
    virtual void didUpdateValue(const Bytes&) {}
};

// The second controller's Bluetooth LE link, on the main loop. Unlike BLECommunication it writes a frame whole and
// paces nothing.
class Ble : private BluetoothCentralDelegate {
public:
    Ble();

    void setServiceUUID(const QString& service, const QString& writeUUID, const QString& noticeUUID);
    void scan(Duration duration = 20s);
    void stopScan();
    void connect(const Peripheral& peripheral);
    void disconnect() { cleanup(); }
    bool isPeripheralConnected(const Peripheral& peripheral) const;
    void writeValue(ByteView bytes);

    Weak<BleDelegate> delegate;

private:
    void onDiscovered(const Peripheral&, const Advertisement&, int rssi) override;
    void onConnected(const Peripheral&) override;
    void onConnectFailed(const Peripheral&, const BluetoothError&) override;
    void onDisconnected(const Peripheral&, const BluetoothError&) override;
    void onServicesDiscovered(const Peripheral&, const QList<QUuid>&, const BluetoothError&) override;
    void onCharacteristicsDiscovered(const Peripheral&, const QUuid& service, const QList<Characteristic>&,
                                     const BluetoothError&) override;
    void onNotifyStateChanged(const Peripheral&, const Characteristic&, bool isOn, const BluetoothError&) override;
    void onValue(const Peripheral&, const Characteristic&, const Bytes&, const BluetoothError&) override;

    // Ends the notifications if they are on, which then ends the connection; else ends it at once.
    void cleanup();

    // Null on a phone without Bluetooth.
    std::unique_ptr<BluetoothCentral> centralManager_;
    Characteristic write_, notice_;
    CountdownTimer timer_;
    FoundDevices foundDevices_;
    // Theirs, to tell a peripheral heard again at the cost of one look-up.
    QSet<QString> foundIdentifiers_;

    std::optional<Peripheral> discoveredPeripheral_;
    QList<Characteristic> characteristics_;
    bool isNotifying_ = false;
};

}  // namespace vantelo::sdk
