#pragma once

#include <QStringList>
#include <QVariant>

#include "platform/core/Shared.h"

namespace vantelo::zezov {

// The place of the Bluetooth LE central. ZEZOV readers are served on the jack only, so it keeps the terms of a scan
// and finds nothing.
class GA_BTv4Discovery {
public:
    static GA_BTv4Discovery& sharedInstance() {
        static Shared<GA_BTv4Discovery> discovery([] { return new GA_BTv4Discovery; });
        return *discovery;
    }

    void startScanningForUUIDString(const QString& /*service*/) {}
    void stopScanning() {}
    void clearFoundPeripherals() {}

    bool isBluetoothEnabled() const { return false; }
    bool isBluetoothUnsupported() const { return false; }
    bool isCBCentralManagerStatePoweredOff() const { return false; }
    bool isConnectingPeripheral() const { return false; }
    QVariantList retrievePeripheralsWithUUID(const QString& /*uuid*/) const { return {}; }
    QVariantList retrieveConnectedPeripheralsWithServices(const QStringList& /*services*/) const { return {}; }
    QVariant getConnectedPeripheral() const { return {}; }
    QString convertPeripheralUUIDToNSString(const QVariant& /*peripheral*/) const { return ""; }

    QStringList targetDeviceNameArray;
    int objClientCode = 0;
    float rssiRefreshInterval = 0;
};

}  // namespace vantelo::zezov
