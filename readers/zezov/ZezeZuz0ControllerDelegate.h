#pragma once

#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "readers/zezov/CoreEventSink.h"

namespace vantelo::zezov {

// The events of a core for old keypad readers: those of the sink, and the ones that only these readers have.
class ZezeZuz0ControllerDelegate : public virtual CoreEventSink {
public:
    void onZezeZuz0RequestInsertCard() { raise({PS_onWaitingForCard, Global::WaitingForChip}); }
    void onZezeZuz0RequestConfirmAmount() { raise({PS_onRequestConfirmAmount}); }
    void onZezeZuz0ReturnAmountConfirmResult(bool isConfirmed) {
        raiseFlag(PS_onReturnAmountConfirmResult, isConfirmed);
    }
    void onZezeZuz0ReturnAmount(const TextDict& amounts) {
        raise({.callbackName = PS_onReturnAmount,
               .stringData1 = amounts["amount"],
               .stringData2 = amounts["currencyCode"],
               .stringData3 = amounts["cashback"]});
    }
    void onZezeZuz0ReturnPinEntryResult(Global result, const QString& epb, const QString& ksn) {
        raiseResult(PS_onReturnPinEntryResult, result, epb, ksn);
    }
    void onZezeZuz0ReturnEnableInputAmountResult(bool isSuccess) {
        raiseFlag(PS_onReturnEnableInputAmountResult, isSuccess);
    }
    void onZezeZuz0ReturnDisableInputAmountResult(bool isSuccess) {
        raiseFlag(PS_onReturnDisableInputAmountResult, isSuccess);
    }
    void onZezeZuz0ReturnPhoneNumber(Global result, const QString& phoneNumber) {
        raiseResult(PS_onReturnPhoneNumber, result, phoneNumber);
    }
    void onZezeZuz0ReturnInjectSessionKeyResult(bool isSuccess) {
        raiseFlag(PS_onReturnInjectSessionKeyResult, isSuccess);
    }

    void onZezeZuz0RequestPrinterData(int index, bool isReprint) {
        raise({.callbackName = PS_onRequestPrinterData, .boolStatus1 = isReprint, .intValue1 = index});
    }
    void onZezeZuz0ReturnPrinterResult(Global result) { raise({PS_onReturnPrinterResult, result}); }
    void onZezeZuz0PrinterOperationEnd() { raise({PS_onPrinterOperationEnd}); }

    void onZezeZuz0BTv4DeviceListRefresh(const QVariantList& found) {
        raise({.callbackName = PS_onBTv4DeviceListRefresh, .foundPeripherals = found});
    }
    // The peripheral is the one that the transport holds.
    void onZezeZuz0BTv4Connected() {
        raise({.callbackName = PS_onBTv4Connected,
               .peripheral = GA_GenericAudioController::sharedController().getConnectedPeripheral()});
    }
    void onZezeZuz0BTv4Disconnected() { raise({PS_onBTv4Disconnected}); }
    void onZezeZuz0BTv4ScanTimeout() { raise({PS_onBTv4ScanTimeout}); }
    void onZezeZuz0BTv4ConnectTimeout() { raise({PS_onBTv4ConnectTimeout}); }
    void onZezeZuz0RequestEnableBluetoothInSettings() { raise({PS_onRequestEnableBluetoothInSettings}); }
};

}  // namespace vantelo::zezov
