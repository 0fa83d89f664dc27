#pragma once

#include "platform/devices/BluetoothCentral.h"

namespace vantelo::aldun {

// The phone's side of the module's reliable-burst flow control. It asks for the burst parameters as the module
// expects, but takes up no credits, so every piece goes out at once as a write with response.
class BurstFlowControl {
public:
    static constexpr std::uint8_t kVendorModeEnable = 0x03;
    static constexpr std::uint8_t kBurstParameterRequest = 0x24;

    BurstFlowControl(BluetoothCentral& central, const Peripheral& peripheral)
        : central_(central), peripheral_(peripheral) {}

    void enable(const Characteristic& airPatch) {
        if (!std::exchange(isInVendorMode_, true)) {
            central_.setNotify(peripheral_, airPatch, true);
            send(airPatch, Bytes{kVendorModeEnable});
        }
        send(airPatch, Bytes{kBurstParameterRequest});
    }

    void send(const Characteristic& characteristic, ByteView data) {
        central_.write(peripheral_, characteristic, data, WriteType::WithResponse);
    }

private:
    BluetoothCentral& central_;
    const Peripheral peripheral_;
    bool isInVendorMode_ = false;
};

}  // namespace vantelo::aldun
