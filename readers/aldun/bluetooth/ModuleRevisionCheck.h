#pragma once

#include "readers/aldun/bluetooth/MyPeripheralDelegate.h"

namespace vantelo::aldun {

// Two revisions of the Bluetooth module need one memory value corrected. A read of the hardware revision starts the
// check, and every way through it switches the reply notifications on.
class ModuleRevisionCheck : public MyPeripheralDelegate {
public:
    void didUpdateHardwareRevision(AldunMyPeripheral& module, const QString& text,
                                   const BluetoothError& error) override;
    void didUpdateFirmwareRevision(AldunMyPeripheral& module, const QString& text,
                                   const BluetoothError& error) override;
    void didReceiveMemoryAddress(AldunMyPeripheral& module, std::uint16_t address, ByteView data) override;
    void didWriteMemoryAddress(AldunMyPeripheral& module, const ModuleError& error) override;

private:
    QString hardwareRevision_;
    QString firmwareRevision_;
};

}  // namespace vantelo::aldun
