/*
 * Checks when the modules behind the devices are opened, and what callers get when they cannot be.
 * One case looks at the process's memory map before and after the first HTTP request. The other
 * hands QtDevices an empty module folder: camera and sound refuse at once, while the other devices
 * report their failure through callbacks once the loop runs. Each refusal must also reach the log
 * and the notification that the fixture observes.
 */
#include <gmock/gmock.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/devices/AudioJack.h"
#include "platform/devices/BluetoothCentral.h"
#include "platform/devices/Camera.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"
#include "platform/devices/Location.h"
#include "platform/devices/TcpSocket.h"
#include "platform/devices/qt/QtDevices.h"
#include "tests/support/LogCapture.h"

namespace vantelo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// An opened library shows in the process's own memory map under its path: for "http" this looks
// for "/libvantelo_http.so".
bool isLoaded(const char* module) {
    QFile maps("/proc/self/maps");
    EXPECT_TRUE(maps.open(QFile::ReadOnly));
    return maps.readAll().contains(QByteArray("/libvantelo_") + module + ".so");
}

// A module stays once opened, so an earlier case may have opened it already.
TEST(BackendModules, OpenAtTheirDevicesFirstUse) {
    Clock::useReal();
    const bool wasLoaded = isLoaded("http");
    const QtDevices installed;
    EXPECT_EQ(isLoaded("http"), wasLoaded);
    std::vector<bool> answers;
    // The answer itself does not matter much: a request that gets no response needs its module
    // just the same.
    devices().http->send({.url = QUrl("http://127.0.0.1:9/"), .timeout = 1s},
                         [&](const auto& response) { answers.push_back(response.has_value()); });
    EXPECT_TRUE(isLoaded("http"));
    EXPECT_TRUE(driveUntil([&] { return !answers.empty(); }, 60s));
    EXPECT_THAT(answers, ElementsAre(false));
}

// Modules that cannot be opened leave their devices missing, as on a phone without them, and each operation that needs
// one says that it was refused for want of its module.
struct MissingModules : testing::Test, BluetoothCentralDelegate, TcpSocketDelegate {
    MissingModules() {
        NotificationCenter::observe(*this, BackendModule::kMissing,
                                    [this](const QString& module) { refused << module; });
    }

    void onStateChanged(BluetoothState state) override { states.push_back(state); }
    void onConnectFailed(const Peripheral&, const BluetoothError& error) override { connectErrors.push_back(*error); }
    void onClosed() override { ++closings; }

    // Members are built in this order: the folder must exist before its path goes to the devices,
    // and the log must already listen when they are made.
    QTemporaryDir empty;
    LogCapture log;
    QtDevices installed{empty.path()};
    std::vector<BluetoothState> states;
    std::vector<QString> connectErrors;
    int closings = 0;
    QStringList refused;
};

TEST_F(MissingModules, LeaveEachDeviceMissing) {
    std::vector<std::string> answers;
    const auto answer = [&](const char* device) {
        // The callback outlives this call, so it copies the device's name. A refusal adds "http",
        // a response would add "http found".
        return
            [&answers, device](const auto& found) { answers.push_back(device + std::string(found ? " found" : "")); };
    };
    devices().http->send({.url = QUrl("https://pay.example.com/")}, answer("http"));
    devices().location->locate(*this, answer("location"));
    EXPECT_FALSE(devices().location->isAllowed());
    EXPECT_FALSE(devices().camera->isAvailable());
    EXPECT_FALSE(devices().audioJack->route());
    EXPECT_FALSE(devices().audioJack->play({}, [](auto) {}));
    EXPECT_FALSE(devices().audioJack->record(44100, [](auto) {}));
    const auto socket = devices().tcp->connect("127.0.0.1", 9, *this, RunLoop::main());
    const auto central = devices().bluetooth->openCentral(*this, RunLoop::main());
    central->connect({"00:11:22:33:44:55", "reader"});
    EXPECT_EQ(central->state(), BluetoothState::Unknown);
    // Nothing is reported from within the call that asked, so a caller is never re-entered.
    EXPECT_TRUE(answers.empty());

    runFor(50ms);
    EXPECT_THAT(answers, ElementsAre("http", "location"));
    EXPECT_EQ(closings, 1);
    EXPECT_THAT(states, ElementsAre(BluetoothState::Unsupported));
    EXPECT_EQ(central->state(), BluetoothState::Unsupported);
    EXPECT_THAT(connectErrors, ElementsAre("Bluetooth is off"));
    for (const char* device : {"http", "location", "camera", "sound", "tcp", "bluetooth"}) {
        EXPECT_THAT(log.text().toStdString(), HasSubstr(std::string("The module ") + device + " is missing")) << device;
        EXPECT_TRUE(refused.contains(device)) << device;
    }
}

}  // namespace
}  // namespace vantelo
