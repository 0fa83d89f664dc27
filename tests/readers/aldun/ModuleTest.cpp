#include "readers/aldun/bluetooth/ADBluetoothController.h"
#include "tests/readers/aldun/BluetoothBench.h"

namespace vantelo::aldun {
namespace {

using testing::ElementsAre;

struct AldunModule : BluetoothBench, MyPeripheralDelegate {
    // The connected module, with its vendor events diverted to the test.
    AldunMyPeripheral& connect() {
        open();
        AldunMyPeripheral& module = *facade.controller().connectedPeripheral();
        module.proprietaryDelegate = this;
        return module;
    }

    void note(const QString& event, const ModuleError& error) {
        screen.note(error ? error->localizedDescription() : event);
    }
    void didChangePeripheralName(AldunMyPeripheral&, const ModuleError& error) override { note("renamed", error); }
    void didWriteMemoryAddress(AldunMyPeripheral&, const ModuleError& error) override { note("written", error); }
    void didReceiveMemoryAddress(AldunMyPeripheral&, std::uint16_t address, ByteView data) override {
        screen.note(QString::number(address, 16) + ' ' + hexText(data));
    }
    void didUpdateConnectionParameterAllowStatus(AldunMyPeripheral&, bool isAllowed) override {
        screen.note(isAllowed ? "allowed" : "not allowed");
    }
    void didUpdateConnectionParameterStatus(AldunMyPeripheral&, bool hasChanged, int interval, int timeout,
                                            int latency) override {
        screen.note(QString::asprintf("%d %d %d %d", hasChanged, interval, timeout, latency));
    }
};

TEST_F(AldunModule, MemoryIsCorrectedOnlyForTheRevisionsInDecimal) {
    open();
    runFor(1s);
    EXPECT_TRUE(reader.memory.empty());

    reader.hardwareRevision = "5348534895838080";
    reader.firmwareRevision = "50485051485048";
    loadKeys();
    EXPECT_THAT(screen.heard(), ElementsAre("record 0210 00"));
    EXPECT_THAT(reader.memory, ElementsAre(std::pair(0xD97E, 0), std::pair(0xD97F, 23)));
}

TEST_F(AldunModule, RenameWritesBothStoresAndLeavesLaterWritesTheirOwnReport) {
    AldunMyPeripheral& module = connect();
    module.changePeripheralName("Till");
    EXPECT_THAT(screen.heard(), ElementsAre("renamed"));
    EXPECT_EQ(reader.eeprom.at(0x000B), 'T');
    EXPECT_EQ(asText(module.deviceName()), "Till            ");

    module.writeMemoryValue(0x0100, Bytes(20, 7));
    module.readMemoryValue(0x010F, 2);
    module.readMemoryValue(0x4E0B, 5);
    reader.notify(reader.kAirPatch, "00 08 0100 09 AA"_hex);
    EXPECT_THAT(screen.heard(), ElementsAre("written", "10f 0700", "4e0b 54696C6C00"));

    reader.refusesStoreWrites = true;
    module.changePeripheralName("Other");
    module.writeMemoryValue(0x0100, Bytes(1));
    EXPECT_THAT(screen.heard(), ElementsAre("Write device name to EEPROM fail!", "Write to Xmemory fail!"));
}

TEST_F(AldunModule, ConnectionParametersAreCheckedWrittenAndConfirmed) {
    AldunMyPeripheral& module = connect();
    module.checkIsAllowUpdateConnectionParameter();
    EXPECT_THAT(screen.heard(), ElementsAre("allowed"));
    for (const auto [interval, timeout, code] :
         {std::array{19, 500, -1}, {2001, 6000, -2}, {20, 499, -3}, {20, 6001, -4}, {200, 599, -4}})
        EXPECT_EQ(module.setMaxConnectionInterval(interval, timeout, 0).value().code, code);

    EXPECT_FALSE(module.setMaxConnectionInterval(20, 500, 0));
    EXPECT_EQ(module.connectionParameter(), (ConnectionParameter{0xFF, 8, 16, 0, 50}));
    EXPECT_EQ(module.setMaxConnectionInterval(20, 500, 0).value().domain, "Last operation does not complete yet!");
    runFor(100ms);
    EXPECT_EQ(reader.connectionParameters, "FF 0800 1000 0000 3200"_hex);
    EXPECT_THAT(screen.heard(2s), ElementsAre("1 20 500 0"));

    // The update also ends when nobody listens.
    module.proprietaryDelegate = nullptr;
    EXPECT_FALSE(module.setMaxConnectionInterval(500, 6000, 4));
    runFor(2s);
    module.proprietaryDelegate = this;
    EXPECT_FALSE(module.setMaxConnectionInterval(500, 6000, 4));
    EXPECT_THAT(screen.heard(2s), ElementsAre("0 500 6000 3"));
}

TEST_F(AldunModule, AUartThatTakesOnlyWritesWithoutResponseStillCarriesCommands) {
    reader.characteristics[reader.characteristics.indexOf(reader.kWrite)].canWriteWithResponse = false;
    reader.characteristics.removeAll(reader.kHardwareRevision);
    EXPECT_EQ(connect().sendTransparentData({}, WriteType::WithResponse), WriteType::WithoutResponse);
    beginRead();
}

TEST_F(AldunModule, OnlyASubscriptionThatTookMakesALinkWithoutAWriteCharacteristicUsable) {
    reader.characteristics.removeAll(reader.kWrite);
    reader.refusedNotifications = {reader.kNotify, reader.kAirPatch};
    EXPECT_EQ(facade.openDevice(reader.peripheral.identifier, &screen, 3000), -1);
    EXPECT_FALSE(facade.isConnected());

    reader.refusedNotifications.clear();
    EXPECT_EQ(facade.openDevice(reader.peripheral.identifier, &screen, 3000), 0);
    const auto module = facade.controller().connectedPeripheral();
    EXPECT_TRUE(module->isNotifying);
    facade.closeDevice();
    EXPECT_FALSE(module->isNotifying);
}

TEST_F(AldunModule, AConfiguredServiceTakesThePlaceOfTheUsualOne) {
    const Characteristic rx{bluetoothUuid(0xFFF0), bluetoothUuid(0xFFF2)}, tx{rx.service, bluetoothUuid(0xFFF1)};
    reader.characteristics += {rx, tx};
    facade.controller().configureTransparentServiceUUID("FFF0", "FFF1", "FFF2");
    open();
    loadKeys();
    runFor(1s);
    reader.notify(tx, reader.replyFrame(0x0908, 0));
    EXPECT_THAT(screen.heard(), ElementsAre("record 0908 00"));
    EXPECT_EQ(reader.dataKey(), sandbox::kAldunWorkingKey);
}

}  // namespace
}  // namespace vantelo::aldun
