#pragma once

#include "platform/devices/BluetoothCentral.h"

namespace vantelo::sandbox {

class SandboxCentral;

// The far end of a Bluetooth LE link: a GATT server that one central at a time can connect to.
class BluetoothDevice : public virtual Owner {
public:
    ~BluetoothDevice() override { dropLink(); }

    Peripheral peripheral;
    Advertisement advertisement;
    QList<Characteristic> characteristics;
    int rssi = -55;
    // Fault switch: the device refuses to turn on these characteristics' notifications.
    QList<Characteristic> refusedNotifications;

    bool isLinked() const { return static_cast<bool>(central_); }
    // Reaches the central only if it has turned this characteristic's notifications on.
    void notify(const Characteristic& characteristic, ByteView value);
    // The same, cut into notifications of at most the given size.
    void notifyInPieces(const Characteristic& characteristic, ByteView value, std::size_t pieceSize = 20);
    // The link breaks, as it does out of range.
    void dropLink();

protected:
    virtual void onLinked() {}
    virtual void onUnlinked() {}
    virtual void onWrite(const Characteristic& characteristic, const Bytes& value) = 0;
    virtual Bytes onRead(const Characteristic&) { return {}; }

private:
    friend class SandboxCentral;

    Weak<SandboxCentral> central_;
    QList<Characteristic> notifying_;
};

}  // namespace vantelo::sandbox
