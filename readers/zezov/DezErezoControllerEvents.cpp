#include "platform/core/RunLoop.h"
#include "readers/zezov/DezErezoController.h"
#include "readers/zezov/EnumConversion.h"

namespace vantelo::zezov {
namespace {

QString cleanedErrorMessage(QString message) {
    return message.remove("GlobalEmvEnum_").replace("EmvDevice", "DezErezo").replace("DezErezoErrorType", "ErrorType");
}

// Old firmware gives a status, new firmware only yes or no.
NfcStatus nfcStatus(const Wrapper& event) {
    if (event.enumValue2 != Global::Missing) return NfcStatus{convertGlobalEnumToDezErezoEnum(event.enumValue2)};
    return event.isYes() ? NfcStatus::DataReturned : NfcStatus::NoData;
}

// The core's keypad, printer, Bluetooth and maintenance events do not reach the application.
void deliver(DezErezoControllerDelegate& to, const Wrapper& event) {
    const auto result = [&] { return convertGlobalEnumToDezErezoEnum(event.enumValue1); };
    const bool isYes = event.isYes();
    const bool isPadded = event.enumValue1 == Global::Pkcs7Padding;
    const QString& text = event.stringData1;
    const QString& secondText = event.stringData2;
    const QVariantMap& dict = event.dictData;

    // clang-format off
    switch (event.callbackName) {
        using enum Event;
        case PS_onError: return to.onError(ErrorType{result()}, cleanedErrorMessage(text));
        case PS_onAudioPlugged: return to.onDevicePlugged();
        case PS_onAudioUnplugged: return to.onDeviceUnplugged();
        case PS_onAudioNoDeviceDetected: return to.onNoDeviceDetected();
        case PS_onAudioInterrupted: return to.onInterrupted();
        case PS_onBatteryLow: return to.onBatteryLow(BatteryStatus{result()});
        case PS_onReturnDeviceHere: return to.onDeviceHere(isYes);
        case PS_onReturnDeviceInfo: return to.onReturnDeviceInfo(dict);
        case PS_onReturnKsn: return to.onReturnKsn(dict);

        case PS_onWaitingForCard: return to.onWaitingForCard();
        case PS_onReturnCheckCardResult: return to.onReturnCheckCardResult(CheckCardResult{result()}, dict);
        case PS_onReturnCancelCheckCardResult: return to.onReturnCancelCheckCardResult(isYes);
        case PS_onReturnEmvCardDataResult: return to.onReturnEmvCardDataResult(text);
        case PS_onReturnEmvCardNumber: return to.onReturnEmvCardNumber(text);

        case PS_onRequestDisplayText: return to.onRequestDisplayText(result());
        case PS_onRequestClearDisplayText: return to.onRequestClearDisplay();
        case PS_onRequestTerminalTime: return to.onRequestTerminalTime();
        case PS_onRequestSetAmount: return to.onRequestSetAmount();
        case PS_onRequestSelectApplication: return to.onRequestSelectApplication(event.applicationNames);
        case PS_onRequestPinEntry: return to.onRequestPinEntry();
        case PS_onRequestFinalConfirm: return to.onRequestFinalConfirm();
        case PS_onRequestCheckServerConnectivity: return to.onRequestCheckServerConnectivity();
        case PS_onRequestOnlineProcess: return to.onRequestOnlineProcess(text);
        case PS_onRequestVerifyID: return to.onRequestVerifyID(text);
        case PS_onReturnBatchData: return to.onReturnBatchData(text);
        case PS_onReturnReversalData: return to.onReturnReversalData(text);
        case PS_onReturnTransactionResult: return to.onReturnTransactionResult(result(), dict);

        case PS_onReturnPowerOnIccResult: return to.onReturnPowerOnIccResult(isYes, text, secondText, event.number());
        case PS_onReturnPowerOffIccResult: return to.onReturnPowerOffIccResult(isYes);
        case PS_onReturnApduResult:
            if (isPadded) return to.onReturnApduResultWithPkcs7Padding(isYes, text);
            return to.onReturnApduResult(isYes, text, event.number());
        case PS_onReturnDiduzExchangeApduResult: return to.onReturnDiduzExchangeApduResult(text);
        case PS_onReturnDiduzBatchExchangeApduResult: return to.onReturnDiduzBatchExchangeApduResult(dict);
        case PS_onReturnPowerOnNfcResult: return to.onReturnPowerOnNfcResult(isYes, text, event.number());
        case PS_onReturnPowerOffNfcResult: return to.onReturnPowerOffNfcResult(isYes);
        case PS_onReturnNfcDataResult:
            if (isPadded) return;
            return to.onReturnNfcDataResult(nfcStatus(event), text, event.number());

        case PS_onReturnEncryptPinResult: return to.onReturnEncryptPinResult(text, secondText);
        case PS_onReturnEncryptDataResult: return to.onReturnEncryptDataResult(text, secondText);
        case PS_onReturnReadTerminalSettingResult: return to.onReturnReadTerminalSettingResult(result(), text);
        case PS_onReturnUpdateTerminalSettingResult: return to.onReturnUpdateTerminalSettingResult(result());
        default: return;
    }
    // clang-format on
}

}  // namespace

// The delegate is read on delivery, so the event goes to the screen that is attached by then.
void DezErezoController::onEmvDeviceGenericCallback(const Wrapper& event) {
    RunLoop::main().post(*this, [this, event] {
        if (delegate_) deliver(*delegate_.get(), event);
    });
}

}  // namespace vantelo::zezov
