#pragma once

#include "platform/core/Owner.h"
#include "readers/zezov/Wrapper.h"

namespace vantelo::zezov {

// For whoever attaches to the integrated core directly. Every event comes in the generic form and then, unless the
// callback type is "Generic", in its typed form, whose numbers are those of convertGlobalEmvEnumToEmvDeviceEnum.
// The terminal-time request and the contactless and terminal-setting results have no typed form: their methods at the
// end are declared for those who implement the whole interface, and are never called.
class EmvDeviceControllerDelegate : public virtual Owner {
public:
    virtual void onEmvDeviceGenericCallback(const Wrapper&) {}

    virtual void onEmvDeviceBatteryLow(int /*status*/) {}
    virtual void onEmvDeviceError(int /*type*/, const QString& /*errorMessage*/) {}
    virtual void onEmvDeviceDeviceHere(bool /*isHere*/) {}
    virtual void onEmvDeviceReturnDeviceInfo(const QVariantMap& /*deviceInfo*/) {}
    virtual void onEmvDeviceReturnKsn(const QVariantMap& /*ksn*/) {}
    virtual void onEmvDeviceDevicePlugged() {}
    virtual void onEmvDeviceDeviceUnplugged() {}
    virtual void onEmvDeviceNoDeviceDetected() {}
    virtual void onEmvDeviceAudioInterrupted() {}

    virtual void onEmvDeviceWaitingForCard() {}
    virtual void onEmvDeviceReturnCheckCardResult(int /*result*/, const QVariantMap& /*cardDataDict*/) {}
    virtual void onEmvDeviceReturnMagStripeCardNumber(int /*result*/, const QString& /*cardNumber*/) {}
    virtual void onEmvDeviceReturnCancelCheckCardResult(bool /*isCancelled*/) {}
    virtual void onEmvDeviceReturnEmvCardDataResult(const QString& /*tlv*/) {}
    virtual void onEmvDeviceReturnEmvCardNumber(const QString& /*cardNumber*/) {}

    virtual void onEmvDeviceRequestSetAmount() {}
    virtual void onEmvDeviceRequestSelectApplication(const QStringList& /*applicationNames*/) {}
    virtual void onEmvDeviceRequestPinEntry() {}
    virtual void onEmvDeviceRequestFinalConfirm() {}
    virtual void onEmvDeviceRequestOnlineProcess(const QString& /*tlv*/) {}
    virtual void onEmvDeviceRequestVerifyID(const QString& /*tlv*/) {}
    virtual void onEmvDeviceRequestCheckServerConnectivity() {}
    virtual void onEmvDeviceRequestDisplayText(int /*displayText*/) {}
    virtual void onEmvDeviceRequestClearDisplay() {}
    virtual void onEmvDeviceReturnTransactionResult(int /*result*/, const QVariantMap& /*data*/) {}
    virtual void onEmvDeviceReturnReversalData(const QString& /*tlv*/) {}
    virtual void onEmvDeviceReturnBatchData(const QString& /*tlv*/) {}

    virtual void onEmvDeviceRequestConfirmAmount() {}
    virtual void onEmvDeviceReturnAmountConfirmResult(bool /*isConfirmed*/) {}
    virtual void onEmvDeviceReturnAmount(const QString& /*amount*/, const QString& /*currencyCode*/) {}
    virtual void onEmvDeviceReturnAmount(const QVariantMap& /*amounts*/) {}
    virtual void onEmvDeviceReturnEnableInputAmountResult(bool /*isSuccess*/) {}
    virtual void onEmvDeviceReturnDisableInputAmountResult(bool /*isSuccess*/) {}
    virtual void onEmvDeviceReturnStartPinEntryResult(bool /*isSuccess*/) {}
    virtual void onEmvDeviceReturnPinEntryResult(int /*result*/, const QString& /*epb*/, const QString& /*ksn*/) {}
    virtual void onEmvDeviceReturnEncryptPinResult(const QString& /*epb*/, const QString& /*ksn*/) {}
    virtual void onEmvDeviceReturnEncryptDataResult(const QString& /*data*/, const QString& /*ksn*/) {}
    virtual void onEmvDeviceReturnInjectSessionKeyResult(bool /*isSuccess*/) {}
    virtual void onEmvDeviceReturnPhoneNumber(int /*result*/, const QString& /*phoneNumber*/) {}

    virtual void onEmvDeviceReturnPowerOnIccResult(const QVariantMap& /*result*/) {}
    virtual void onEmvDeviceReturnPowerOffIccResult(bool /*isSuccess*/) {}
    virtual void onEmvDeviceReturnApduResult(const QVariantMap& /*result*/) {}
    virtual void onEmvDeviceReturnDiduzExchangeApduResult(const QString& /*apdu*/) {}
    virtual void onEmvDeviceReturnDiduzBatchExchangeApduResult(const QVariantMap& /*apdus*/) {}

    virtual void onEmvDeviceBTv4DeviceListRefresh(const QVariantList& /*found*/) {}
    virtual void onEmvDeviceBTv4Connected() {}
    virtual void onEmvDeviceBTv4Connected(const QVariant& /*peripheral*/) {}
    virtual void onEmvDeviceBTv4Disconnected() {}
    virtual void onEmvDeviceBTv4ScanTimeout() {}
    virtual void onEmvDeviceBTv4ConnectTimeout() {}
    virtual void onEmvDeviceRequestEnableBluetoothInSettings() {}

    virtual void onEmvDeviceRequestPrinterData(int /*index*/, bool /*isReprint*/) {}
    virtual void onEmvDeviceReturnPrinterResult(int /*result*/) {}
    virtual void onEmvDevicePrinterOperationEnd() {}
    virtual void onEmvDeviceReturnOtaResult(const QString& /*result*/) {}

    virtual void onEmvDeviceReturnDebugMessage(const QString& /*message*/) {}
    virtual void onEmvDeviceRequestTerminalTime() {}
    virtual void onEmvDeviceReturnPowerOnNfcResult(int /*result*/, const QString& /*response*/,
                                                   int /*responseLength*/) {}
    virtual void onEmvDeviceReturnPowerOffNfcResult(int /*result*/) {}
    virtual void onEmvDeviceReturnNfcDataResult(int /*result*/, const QString& /*data*/, int /*dataLength*/) {}
    virtual void onEmvDeviceReturnFelicaCardDataResult(int /*result*/, const QString& /*data*/) {}
    virtual void onEmvDeviceReturnReadTerminalSettingResult(int /*result*/, const QString& /*tagValue*/) {}
    virtual void onEmvDeviceReturnUpdateTerminalSettingResult(int /*result*/) {}
};

}  // namespace vantelo::zezov
