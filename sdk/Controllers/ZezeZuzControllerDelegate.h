#pragma once

#include <QVariantMap>

#include "platform/devices/BluetoothCentral.h"
#include "sdk/Export.h"

namespace vantelo::sdk {

// What ZezeZuzController tells its host. A value that the reader's answer lacks is left out of a map.
class SDK_EXPORT ZezeZuzControllerDelegate : public virtual Owner {
public:
    virtual void onZezeZuzReturnDeviceInfo(const QVariantMap&) {}
    virtual void onZezeZuzReturnCheckCardResult(int /*result*/, const std::optional<QVariantMap>& /*cardDataDict*/) {}
    virtual void onZezeZuzReturnAmountConfirmResult(bool) {}
    virtual void onZezeZuzRequestSetAmount() {}
    virtual void onZezeZuzReturnPinEntryResult(int /*result*/, const QVariantMap& /*data*/) {}
    virtual void onZezeZuzRequestPinEntry(int) {}
    virtual void onZezeZuzReturnCancelCheckCardResult(bool) {}
    virtual void onZezeZuzRequestSelectApplication(const QStringList&) {}
    virtual void onZezeZuzReturnEmvCardDataResult(const QString&) {}
    virtual void onZezeZuzReturnEmvCardNumber(const QString&) {}
    virtual void onZezeZuzReturnMagStripeCardNumber(int /*result*/, const QString& /*cardNumber*/) {}
    virtual void onZezeZuzReturnEncryptDataResult(const QVariantMap&) {}

    virtual void onZezeZuzBTv4DeviceListRefresh(const QList<Peripheral>&) {}
    // Both, in this order.
    virtual void onZezeZuzBTv4Connected() {}
    virtual void onZezeZuzBTv4Connected(const Peripheral&) {}
    virtual void onZezeZuzBTv4Disconnected() {}
};

}  // namespace vantelo::sdk
