#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

#include "platform/core/Bytes.h"
#include "platform/core/RunLoop.h"

namespace vantelo {

// A 16-bit UUID on the Bluetooth base UUID.
constexpr QUuid bluetoothUuid(std::uint16_t shortForm) {
    return {shortForm, 0x0000, 0x1000, 0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
}

struct Peripheral {
    QString identifier;
    QString name;

    bool operator==(const Peripheral& other) const { return identifier == other.identifier; }
};

struct Advertisement {
    QString localName;  // Null when none is advertised.
    QList<QUuid> serviceUuids;
};

struct Characteristic {
    QUuid service;
    QUuid uuid;
    // What discovery tells of it, which is no part of its identity.
    bool canWriteWithResponse = true;
    bool canWriteWithoutResponse = true;

    bool operator==(const Characteristic& other) const { return service == other.service && uuid == other.uuid; }
};

enum class BluetoothState { Unknown, Unsupported, Unauthorized, PoweredOff, PoweredOn };
enum class WriteType { WithResponse, WithoutResponse };

// Nothing for success, else the reason.
using BluetoothError = std::optional<QString>;

// Called on the central's run loop, never from inside the call that asked.
class BluetoothCentralDelegate : public virtual Owner {
public:
    virtual void onStateChanged(BluetoothState) {}
    virtual void onDiscovered(const Peripheral&, const Advertisement&, int /*rssi*/) {}
    virtual void onConnected(const Peripheral&) {}
    virtual void onConnectFailed(const Peripheral&, const BluetoothError&) {}
    // Without an error after cancelConnection().
    virtual void onDisconnected(const Peripheral&, const BluetoothError&) {}
    virtual void onServicesDiscovered(const Peripheral&, const QList<QUuid>&, const BluetoothError&) {}
    virtual void onCharacteristicsDiscovered(const Peripheral&, const QUuid& /*service*/, const QList<Characteristic>&,
                                             const BluetoothError&) {}
    virtual void onNotifyStateChanged(const Peripheral&, const Characteristic&, bool /*isOn*/, const BluetoothError&) {}
    // A notification, or the answer to read().
    virtual void onValue(const Peripheral&, const Characteristic&, const Bytes&, const BluetoothError&) {}
    // After a write with response.
    virtual void onWritten(const Peripheral&, const Characteristic&, const BluetoothError&) {}
};

// One client of Bluetooth LE. Its state is unknown until the first onStateChanged(). Calls for a peripheral that is
// not connected do nothing.
class BluetoothCentral {
public:
    virtual ~BluetoothCentral() = default;

    virtual BluetoothState state() const = 0;
    // Reports each advertising peripheral once per scan.
    virtual void scan() = 0;
    virtual void stopScan() = 0;
    virtual std::optional<Peripheral> retrievePeripheral(const QString& identifier) const = 0;

    // May wait for ever for a peripheral that is out of reach.
    virtual void connect(const Peripheral&) = 0;
    virtual void cancelConnection(const Peripheral&) = 0;
    virtual bool isConnected(const Peripheral&) const = 0;

    virtual void discoverServices(const Peripheral&) = 0;
    virtual void discoverCharacteristics(const Peripheral&, const QUuid& service) = 0;
    virtual void setNotify(const Peripheral&, const Characteristic&, bool isOn) = 0;
    virtual void read(const Peripheral&, const Characteristic&) = 0;
    virtual void write(const Peripheral&, const Characteristic&, ByteView value, WriteType) = 0;
};

// A central that connects to no peripheral, so that every call for one does nothing, as for one not connected.
class UnconnectedCentral : public BluetoothCentral {
public:
    std::optional<Peripheral> retrievePeripheral(const QString&) const override { return std::nullopt; }
    void connect(const Peripheral&) override {}
    void cancelConnection(const Peripheral&) override {}
    bool isConnected(const Peripheral&) const override { return false; }
    void discoverServices(const Peripheral&) override {}
    void discoverCharacteristics(const Peripheral&, const QUuid&) override {}
    void setNotify(const Peripheral&, const Characteristic&, bool) override {}
    void read(const Peripheral&, const Characteristic&) override {}
    void write(const Peripheral&, const Characteristic&, ByteView, WriteType) override {}
};

// The radio. Each driver opens a central of its own.
class Bluetooth {
public:
    virtual ~Bluetooth() = default;
    virtual std::unique_ptr<BluetoothCentral> openCentral(BluetoothCentralDelegate& delegate, RunLoop& loop) = 0;
};

}  // namespace vantelo
