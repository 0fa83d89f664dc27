#pragma once

#include <gmock/gmock.h>

#include "platform/devices/Devices.h"
#include "sandbox/readers/library/CardPackage.h"
#include "sandbox/readers/library/LibraryReader.h"
#include "sdk/Orvek.h"
#include "tests/sdk/RecordingHost.h"

namespace vantelo::sdk {

// The library as the application sets it up, with a reader in reach.
class LibraryBench : public testing::Test {
protected:
    using Answer = RecordingHost::Answer;
    using Reader = sandbox::LibraryReader;

    LibraryBench() {
        devices().bluetooth = &air;
        reader.setPresent(true);
        start(ENCRYPT_TYPE_FIXED_KEY, "");
    }

    template <class... Arguments>
    void start(const Arguments&... arguments) {
        orvek.emplace(arguments...).setDelegate(&host);
    }

    static FoundDevice found(const sandbox::BluetoothDevice& device) {
        return {device.peripheral, device.advertisement, device.rssi};
    }
    void connect() {
        orvek->connect(found(reader));
        ASSERT_TRUE(host.hears("connected"));
    }
    static void wait(Duration duration) {
        driveUntil([] { return false; }, duration);
    }

    Answer ask(int type, const QString& params = {}) {
        orvek->exec(type, params);
        return host.nextAnswer();
    }
    void beginRead(const QString& params = R"({"trade_type":1,"amount":12.5})") {
        orvek->exec(MSG_TYPE_READ_CARD, params);
        ASSERT_TRUE(driveUntil([this] { return reader.isWaitingForCard(); }, 5s));
    }
    Answer swipe(const sandbox::Card& card) {
        beginRead();
        reader.swipe(card);
        return host.nextAnswer();
    }
    Answer askWithPin(int type, const std::string& pin) {
        orvek->exec(type);
        EXPECT_TRUE(driveUntil([this] { return reader.isWaitingForPin(); }, 5s));
        reader.enterPin(pin);
        return host.nextAnswer();
    }

    // A field's text, as the app server would open it.
    static std::optional<std::string> opened(const QString& package) {
        return sandbox::openCardPackage(package.toStdString());
    }

    // The library's link opens its central once for the process, so every test shares the air it opened it on.
    static sandbox::SandboxBluetooth& processAir() {
        static auto* air = new sandbox::SandboxBluetooth;
        return *air;
    }

    sandbox::SandboxBluetooth& air = processAir();
    Reader reader{air};
    RecordingHost host;
    std::optional<Orvek> orvek;
};

}  // namespace vantelo::sdk
