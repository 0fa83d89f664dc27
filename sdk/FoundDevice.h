#pragma once

#include "platform/devices/BluetoothCentral.h"

namespace vantelo::sdk {

// A peripheral seen in a scan, reader or not.
struct FoundDevice {
    Peripheral peripheral;
    Advertisement advertisementData;
    int rssi = 0;
};

using FoundDevices = QList<FoundDevice>;

}  // namespace vantelo::sdk
