#pragma once

#include "platform/devices/Devices.h"
#include "readers/aldun/AldunCommunicationManagerBase.h"
#include "sandbox/readers/aldun/AldunBluetoothReader.h"
#include "sandbox/readers/aldun/AldunTracks.h"
#include "tests/readers/aldun/Recorder.h"

namespace vantelo::aldun {

struct Screen : Recorder<CommunicationCallBack>, DeviceSearchListener {
    std::function<void(const QString& identifier, const QString& name)> onFound;
    Work afterError;

    void closeOk() override { note("closed"); }
    void onError(int code, const QString& msg) override {
        Recorder::onError(code, msg);
        if (afterError) afterError();
    }
    void discoverBLeDevice(const QMap<QString, QString>& device) override {
        note("found " + device[device[kMainKey]]);
        if (onFound) onFound(device[kMainKey], device[device[kMainKey]]);
    }
    void discoverComplete() override { note("searched"); }
};

// The facade, set up as the screens do, and a reader within reach.
struct BluetoothBench : testing::Test {
    BluetoothBench() {
        facade.setDeviceKind(AldunCommunicationManagerBase::kBluetoothReader);
        facade.setCustomer(36);
        facade.setDebug(6);
        reader.setPresent(true);
    }

    void open() { ASSERT_EQ(facade.openDevice(reader.peripheral.identifier, &screen, 10000), 0); }

    void loadKeys() {
        facade.Request_ReNewKey(0, sandbox::kAldunWorkingKey, sandbox::kAldunWorkingKey, sandbox::kAldunWorkingKey);
    }

    static CardRead payment(std::string_view amount = "12.50", int time = 30) {
        return {0, 1, 1, 1, ADHexToBin("42030000"), toBytes(asBytes("123")), toBytes(asBytes(amount)), {}, time};
    }

    void beginRead() {
        loadKeys();
        ASSERT_EQ(screen.heard(), Events{"record 0210 00"});
        facade.stat_DezErezor(payment());
        ASSERT_EQ(screen.heard(), Events{"waiting"});
    }

    sandbox::SandboxBluetooth air;
    sandbox::AldunBluetoothReader reader{air};
    Screen screen;
    AldunCommunicationManagerBase& facade = (devices().bluetooth = &air, AldunCommunicationManagerBase::getInstance());
};

}  // namespace vantelo::aldun
