#pragma once

#include <QVariant>

#include "platform/core/Owner.h"
#include "readers/zezov-transport/TransportTypes.h"

namespace vantelo::zezov {

// The reader core that the transport serves. Frames arrive on the main loop, those of client code 4 on
// "cmdValidateThread"; events arrive at once, on the loop that caused them.
class GA_GenericAudioControllerDelegate : public virtual Owner {
public:
    virtual void onEvent(TransportEvent event) = 0;
    virtual void onAudioStateChange(AudioState state) = 0;

    virtual void onDataReceived(const ReceivedFrame&) {}
    // Every C11 frame, damaged ones too.
    virtual void onChannelDataReceived(const ChannelResult&) {}
    virtual void onDevicePlugged() {}
    virtual void onDeviceUnplugged() {}

    // Accessories and peripherals are opaque here.
    virtual void onBTv2DeviceDetected() {}
    virtual void onBTv2ScanTimeout(const QVariant& /*accessory*/, const QVariantList& /*foundDevices*/) {}
    virtual void onBTv2DeviceConnected() {}
    virtual void onBTv2DeviceDisconnected() {}
    virtual void onBTv2Error(int /*code*/) {}
    virtual void onBTv2DeviceListRefresh(const QVariant& /*accessory*/, const QVariantList& /*foundDevices*/) {}

    virtual void onBTv4ScanTimeout(const QVariantList& /*foundDevices*/, const QVariantList& /*RSSI*/) {}
    virtual void onBTv4DeviceConnected() {}
    virtual void onBTv4DeviceDisconnectedWithDict(const QVariantMap&) {}
    virtual void onBTv4Error(int /*code*/) {}
    virtual void onBTv4DeviceListRefreshWithDict(const QVariantMap&) {}
    virtual void onBTv4DeviceListRefresh(const QVariant& /*peripheral*/, const QVariantList& /*foundDevices*/,
                                         const QVariantList& /*RSSI*/) {}
    virtual void onBTv4ReceivedRSSI(int /*RSSI*/) {}
    virtual void onBTv4DidUpdateState(int /*state*/) {}
    virtual void onBTv4WillRestoreState(const QVariantMap&) {}
    virtual void onBTv4DidWriteData() {}
    virtual void onBTv4PeripheralRetrievedByUUID(const QVariantList& /*peripherals*/) {}
};

}  // namespace vantelo::zezov
