#pragma once

#include "platform/devices/BluetoothCentral.h"

namespace vantelo {

// A screen's own look at the radio, which tells the merchant when Bluetooth LE cannot be used at all.
class BluetoothWatch : private BluetoothCentralDelegate {
public:
    // The work runs whenever the radio is found to be on.
    void start(Work onPoweredOn = {});
    void stop() { renew(); }

private:
    void onStateChanged(BluetoothState state) override;

    Work onPoweredOn_;
    std::unique_ptr<BluetoothCentral> central_;
};

}  // namespace vantelo
