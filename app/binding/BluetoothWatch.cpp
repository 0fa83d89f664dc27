#include "app/binding/BluetoothWatch.h"

#include "app/shell/CustomAlertView.h"
#include "platform/devices/Devices.h"

namespace vantelo {

void BluetoothWatch::start(Work onPoweredOn) {
    onPoweredOn_ = std::move(onPoweredOn);
    central_ = devices().bluetooth->openCentral(*this, RunLoop::main());
}

void BluetoothWatch::onStateChanged(BluetoothState state) {
    if (state == BluetoothState::Unsupported) CustomAlertView::showMsg("该平台/硬件不支持低耗能蓝牙4.0");
    if (state == BluetoothState::Unauthorized) CustomAlertView::showMsg("该应用程序还未被授权使用低耗能蓝牙4.0");
    if (state == BluetoothState::PoweredOn && onPoweredOn_) onPoweredOn_();
}

}  // namespace vantelo
