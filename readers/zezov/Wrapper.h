#pragma once

#include <QVariantMap>
#include <optional>

#include "readers/zezov/GlobalEmvEnum.h"

namespace vantelo::zezov {

// Everything that the integrated core can report.
enum class Event {
    PS_onBatteryLow,
    PS_onError,
    PS_onReturnDeviceHere,
    PS_onReturnDeviceInfo,
    PS_onReturnKsn,
    PS_onAudioPlugged,
    PS_onAudioUnplugged,
    PS_onAudioNoDeviceDetected,
    PS_onAudioInterrupted,

    PS_onWaitingForCard,
    PS_onReturnCheckCardResult,
    PS_onReturnMagStripeCardNumber,
    PS_onReturnCancelCheckCardResult,
    PS_onReturnEmvCardDataResult,
    PS_onReturnEmvCardNumber,

    PS_onRequestSetAmount,
    PS_onRequestTerminalTime,
    PS_onRequestSelectApplication,
    PS_onRequestPinEntry,
    PS_onRequestFinalConfirm,
    PS_onRequestOnlineProcess,
    PS_onRequestVerifyID,
    PS_onRequestCheckServerConnectivity,
    PS_onRequestDisplayText,
    PS_onRequestClearDisplayText,
    PS_onReturnTransactionResult,
    PS_onReturnReversalData,
    PS_onReturnBatchData,

    PS_onRequestConfirmAmount,
    PS_onReturnAmountConfirmResult,
    PS_onReturnAmount,
    PS_onReturnEnableInputAmountResult,
    PS_onReturnDisableInputAmountResult,
    PS_onReturnStartPinEntryResult,
    PS_onReturnPinEntryResult,
    PS_onReturnEncryptPinResult,
    PS_onReturnEncryptDataResult,
    PS_onReturnInjectSessionKeyResult,
    PS_onReturnPhoneNumber,

    PS_onReturnPowerOnIccResult,
    PS_onReturnPowerOffIccResult,
    PS_onReturnApduResult,
    PS_onReturnDiduzExchangeApduResult,
    PS_onReturnDiduzBatchExchangeApduResult,
    PS_onReturnPowerOnNfcResult,
    PS_onReturnPowerOffNfcResult,
    PS_onReturnNfcDataResult,
    PS_onReturnNfcFelicaDataResult,

    PS_onBTv4DeviceListRefresh,
    PS_onBTv4Connected,
    PS_onBTv4Disconnected,
    PS_onBTv4ScanTimeout,
    PS_onBTv4ConnectTimeout,
    PS_onRequestEnableBluetoothInSettings,
    PS_onRequestPrinterData,
    PS_onReturnPrinterResult,
    PS_onPrinterOperationEnd,
    PS_onReturnOtaResult,
    PS_onReturnReadTerminalSettingResult,
    PS_onReturnUpdateTerminalSettingResult,
};

// One event and its values. Which fields an event fills is seen where it is delivered.
struct Wrapper {
    Event callbackName;
    Global enumValue1 = Global::Missing;
    Global enumValue2 = Global::Missing;
    std::optional<bool> boolStatus1;
    QString stringData1;
    QString stringData2;
    QString stringData3;
    std::optional<int> intValue1;
    QVariantMap dictData;
    QStringList applicationNames;
    QString encryptionMethod;
    QVariantList foundPeripherals;
    QVariantList connectedPeripherals;
    QVariant peripheral;

    bool isYes() const { return boolStatus1.value_or(false); }
    int number() const { return intValue1.value_or(0); }
};

// A call through the core's generic entry, named by its function, with the values that the function reads.
struct GenericCall {
    QString functionName;
    QString stringData1;
    Global enumValue1 = Global::Missing;
    std::optional<int> intValue1;
};

inline Wrapper errorEvent(Global type, const QString& message) {
    return {.callbackName = Event::PS_onError, .enumValue1 = type, .stringData1 = message};
}

}  // namespace vantelo::zezov
