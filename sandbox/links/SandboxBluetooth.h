#pragma once

#include <vector>

#include "sandbox/links/BluetoothDevice.h"

namespace vantelo::sandbox {

// The air round the phone: its radio, and the devices within reach.
class SandboxBluetooth : public Bluetooth, public virtual Owner {
public:
    std::unique_ptr<BluetoothCentral> openCentral(BluetoothCentralDelegate& delegate, RunLoop& loop) override;

    // Taking a device out of reach breaks its link.
    void setInReach(BluetoothDevice& device, bool isInReach);
    bool isInReach(const BluetoothDevice& device) const;
    void setState(BluetoothState state);

private:
    friend class SandboxCentral;
    std::vector<BluetoothDevice*> reachable() const;

    BluetoothState state_ = BluetoothState::PoweredOn;
    std::vector<Weak<BluetoothDevice>> devices_;
    std::vector<Weak<SandboxCentral>> centrals_;
};

}  // namespace vantelo::sandbox
