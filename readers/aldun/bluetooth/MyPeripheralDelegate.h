#pragma once

#include "platform/devices/BluetoothCentral.h"
#include "readers/aldun/bluetooth/AldunLinkError.h"

namespace vantelo::aldun {

class AldunMyPeripheral;
using ModuleError = std::optional<AldunLinkError>;

// The events of one reader's Bluetooth module, on the central's queue.
class MyPeripheralDelegate : public virtual Owner {
public:
    // To the transDataDelegate.
    virtual void didReceiveTransparentData(AldunMyPeripheral&, ByteView /*data*/) {}
    virtual void didSendTransparentDataStatus(AldunMyPeripheral&, const BluetoothError&) {}
    virtual void didUpdateTransDataNotifyStatus(AldunMyPeripheral&, bool /*isNotifying*/) {}

    // To the proprietaryDelegate. Interval and time-out are in milliseconds.
    virtual void didUpdateConnectionParameterAllowStatus(AldunMyPeripheral&, bool /*isAllowed*/) {}
    virtual void didUpdateConnectionParameterStatus(AldunMyPeripheral&, bool /*hasChanged*/, int /*interval*/,
                                                    int /*timeout*/, int /*latency*/) {}
    virtual void didChangePeripheralName(AldunMyPeripheral&, const ModuleError&) {}
    virtual void didReceiveMemoryAddress(AldunMyPeripheral&, std::uint16_t /*address*/, ByteView /*data*/) {}
    virtual void didWriteMemoryAddress(AldunMyPeripheral&, const ModuleError&) {}

    // To the deviceInfoDelegate.
    virtual void didUpdateManufactureName(AldunMyPeripheral&, const QString&, const BluetoothError&) {}
    virtual void didUpdateModelNumber(AldunMyPeripheral&, const QString&, const BluetoothError&) {}
    virtual void didUpdateSerialNumber(AldunMyPeripheral&, const QString&, const BluetoothError&) {}
    virtual void didUpdateHardwareRevision(AldunMyPeripheral&, const QString&, const BluetoothError&) {}
    virtual void didUpdateFirmwareRevision(AldunMyPeripheral&, const QString&, const BluetoothError&) {}
    virtual void didUpdateSoftwareRevision(AldunMyPeripheral&, const QString&, const BluetoothError&) {}
    virtual void didUpdateSystemId(AldunMyPeripheral&, ByteView, const BluetoothError&) {}
    virtual void didUpdateIEEE_11073_20601(AldunMyPeripheral&, ByteView, const BluetoothError&) {}
    virtual void didUpdateSpecificUUID1(AldunMyPeripheral&, ByteView, const BluetoothError&) {}
    virtual void didUpdateSpecificUUID2(AldunMyPeripheral&, ByteView, const BluetoothError&) {}
};

}  // namespace vantelo::aldun
