#include <QCoreApplication>

#include "platform/devices/Devices.h"
#include "platform/devices/qt/QtBluetooth.h"
#include "sdk/example/ExampleHost.h"

int main(int argc, char** argv) {
    using namespace vantelo;
    const QCoreApplication application(argc, argv);
    QtBluetooth bluetooth;
    devices().bluetooth = &bluetooth;

    QTextStream out(stdout);
    sdk::ExampleHost host(out);
    // The library does not report a reader that stays silent, so every host sets a time limit.
    return driveUntil([&] { return host.isDone; }, 2min) ? 0 : 1;
}
