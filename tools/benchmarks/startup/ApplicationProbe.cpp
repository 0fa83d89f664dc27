/*
 * Starts the application on the Qt devices and, once its first screen is shown, hands its window
 * to probe().
 */
#include "app/shell/AppDelegate.h"
#include "platform/core/Configuration.h"
#include "platform/core/RunLoop.h"
#include "platform/devices/qt/QtDevices.h"
#include "tools/benchmarks/startup/Probe.h"

using namespace vantelo;

int main(int argc, char** argv) {
    Configuration::check();
    const QApplication application(argc, argv);
    const QtDevices devices;
    AppDelegate delegate;
    // After ten seconds the probe goes on even without a screen.
    driveUntil([&] { return delegate.window().navigation().shown() != nullptr; }, 10s);
    return probe(delegate.window());
}
