#pragma once

#include "platform/devices/BluetoothCentral.h"

namespace vantelo {

// Bluetooth LE through the system's default adapter. Without an adapter or its service the state is Unsupported.
class QtBluetooth : public Bluetooth {
public:
    std::unique_ptr<BluetoothCentral> openCentral(BluetoothCentralDelegate& delegate, RunLoop& loop) override;
};

}  // namespace vantelo
