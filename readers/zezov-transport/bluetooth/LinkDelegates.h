#pragma once

#include <QVariant>

#include "platform/core/Bytes.h"
#include "platform/core/Owner.h"

namespace vantelo::zezov {

// What the Bluetooth classic link tells the transport.
class GA_GenericBTv2ControllerDelegate : public virtual Owner {
public:
    virtual void onBTv2DeviceDetected() = 0;
    virtual void onBTv2OpenedSession() = 0;
    virtual void onBTv2ScanTimeout(const QVariant& accessory, const QVariantList& foundDevices) = 0;
    virtual void onBTv2DeviceDisconnected() = 0;
    virtual void onBTv2DataReceived(ByteView payload) = 0;
    virtual void onBTv2Error(int code) = 0;
    virtual void onBTv2DeviceListRefresh(const QVariant& accessory, const QVariantList& foundDevices) = 0;
};

// What the Bluetooth LE link tells the transport.
class GA_GenericBTv4ControllerDelegate : public virtual Owner {
public:
    virtual void onBTv4ScanTimeout(const QVariantList& foundDevices, const QVariantList& RSSI) = 0;
    virtual void onBTv4DeviceConnected() = 0;
    virtual void onBTv4DeviceDisconnectedWithDict(const QVariantMap& details) = 0;
    virtual void onBTv4DeviceDisconnected(const QVariant& peripheral) = 0;
    virtual void onBTv4DataReceived(ByteView piece) = 0;
    virtual void onBTv4Error(int code) = 0;
    virtual void onBTv4DeviceListRefreshWithDict(const QVariantMap& details) = 0;
    virtual void onBTv4DeviceListRefresh(const QVariant& peripheral, const QVariantList& foundDevices,
                                         const QVariantList& RSSI) = 0;
    virtual void onBTv4ReceivedRSSI(int RSSI) = 0;
    virtual void onBTv4DidWriteValue() = 0;
    virtual void onBTv4DidUpdateState(int state) = 0;
    virtual void onBTv4WillRestoreState(const QVariantMap& details) = 0;
    virtual void onBTv4PeripheralRetrievedByUUID(const QVariantList& peripherals) = 0;
};

}  // namespace vantelo::zezov
