/*
 * Keeps weak lists of the devices within reach and of the centrals opened on this radio. A device
 * that comes into reach makes the centrals listen, and a change of the radio's state is announced
 * to them. Centrals find devices through reachable(), which gives none unless the radio is on.
 */
#include "sandbox/links/SandboxBluetooth.h"

#include <algorithm>

#include "sandbox/links/SandboxCentral.h"

namespace vantelo::sandbox {

std::unique_ptr<BluetoothCentral> SandboxBluetooth::openCentral(BluetoothCentralDelegate& delegate, RunLoop& loop) {
    auto central = std::make_unique<SandboxCentral>(*this, delegate, loop);
    centrals_.emplace_back(central.get());
    return central;
}

void SandboxBluetooth::setInReach(BluetoothDevice& device, bool isInReach) {
    // Takes out the device as well as dead entries, so adding it twice lists it once.
    std::erase_if(devices_, [&](const auto& known) { return !known || known.get() == &device; });
    if (!isInReach) return device.dropLink();
    devices_.emplace_back(&device);
    for (const auto& central : centrals_)
        if (central) central->listen();
}

bool SandboxBluetooth::isInReach(const BluetoothDevice& device) const {
    return std::ranges::any_of(devices_, [&](const auto& known) { return known.get() == &device; });
}

void SandboxBluetooth::setState(BluetoothState state) {
    // Links must go before state_ changes, as reachable() is empty once the radio is off.
    if (state != BluetoothState::PoweredOn)
        for (BluetoothDevice* device : reachable()) device->dropLink();
    state_ = state;
    for (const auto& central : centrals_)
        if (central) central->announceState();
}

std::vector<BluetoothDevice*> SandboxBluetooth::reachable() const {
    std::vector<BluetoothDevice*> reachable;
    for (const auto& device : devices_)
        if (device && state_ == BluetoothState::PoweredOn) reachable.push_back(device.get());
    return reachable;
}

}  // namespace vantelo::sandbox
