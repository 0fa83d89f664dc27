#pragma once

#include "platform/core/Owner.h"
#include "readers/zezov/Wrapper.h"

namespace vantelo::zezov {

// Where a core for old firmware reports. Each call becomes the event that the integrated core would raise itself, so
// the application cannot tell the firmwares apart. These are the events that both old families have.
class CoreEventSink : public virtual Owner {
public:
    using enum Event;

    void onCoreBatteryLow(Global state) { raise({PS_onBatteryLow, state}); }
    void onCoreError(Global type, const QString& errorMessage) { raise(errorEvent(type, errorMessage)); }
    void onCoreInterrupted() { raise({PS_onAudioInterrupted}); }
    void onCoreNoDeviceDetected() { raise({PS_onAudioNoDeviceDetected}); }
    void onCoreDevicePlugged() { raise({PS_onAudioPlugged}); }
    void onCoreDeviceUnplugged() { raise({PS_onAudioUnplugged}); }
    void onCoreReturnDeviceInfo(const QVariantMap& info) { raiseDict(PS_onReturnDeviceInfo, info); }

    void onCoreWaitingForCard() { raise({PS_onWaitingForCard, Global::WaitingForAnyCard}); }
    void onCoreReturnCheckCardResult(Global result, const QVariantMap& cardDataDict) {
        raiseDict(PS_onReturnCheckCardResult, cardDataDict, result);
    }
    void onCoreReturnCancelCheckCardResult(bool isCancelled) {
        raiseFlag(PS_onReturnCancelCheckCardResult, isCancelled);
    }
    void onCoreReturnEmvCardDataResult(const QString& tlv) { raiseText(PS_onReturnEmvCardDataResult, tlv); }

    void onCoreRequestDisplayText(Global message) { raise({PS_onRequestDisplayText, message}); }
    void onCoreRequestClearDisplay() { raise({PS_onRequestClearDisplayText}); }
    void onCoreRequestSetAmount() { raise({PS_onRequestSetAmount}); }
    void onCoreRequestSelectApplication(const QStringList& names) {
        raise({.callbackName = PS_onRequestSelectApplication, .applicationNames = names});
    }
    void onCoreRequestPinEntry() { raise({PS_onRequestPinEntry}); }
    void onCoreRequestFinalConfirm() { raise({PS_onRequestFinalConfirm}); }
    void onCoreRequestCheckServerConnectivity() { raise({PS_onRequestCheckServerConnectivity}); }
    void onCoreRequestOnlineProcess(const QString& tlv) { raiseText(PS_onRequestOnlineProcess, tlv); }
    void onCoreRequestVerifyID(const QString& tlv) { raiseText(PS_onRequestVerifyID, tlv); }
    void onCoreReturnReversalData(const QString& tlv) { raiseText(PS_onReturnReversalData, tlv); }
    void onCoreReturnBatchData(const QString& tlv) { raiseText(PS_onReturnBatchData, tlv); }
    void onCoreReturnTransactionResult(Global result, const QVariantMap& data) {
        raiseDict(PS_onReturnTransactionResult, data, result);
    }

    void onCoreReturnEncryptDataResult(const QString& data, const QString& ksn) {
        raiseText(PS_onReturnEncryptDataResult, data, ksn);
    }
    void onCoreReturnReadTerminalSettingResult(Global result, const QString& tagValue) {
        raiseResult(PS_onReturnReadTerminalSettingResult, result, tagValue);
    }
    void onCoreReturnUpdateTerminalSettingResult(Global result) {
        raise({PS_onReturnUpdateTerminalSettingResult, result});
    }

protected:
    virtual void raise(Wrapper event) = 0;

    void raiseFlag(Event name, bool flag) { raise({.callbackName = name, .boolStatus1 = flag}); }
    void raiseText(Event name, const QString& first, const QString& second = {}) {
        raise({.callbackName = name, .stringData1 = first, .stringData2 = second});
    }
    void raiseResult(Event name, Global result, const QString& first, const QString& second = {}) {
        raise({.callbackName = name, .enumValue1 = result, .stringData1 = first, .stringData2 = second});
    }
    void raiseDict(Event name, const QVariantMap& dict, Global result = Global::Missing) {
        raise({.callbackName = name, .enumValue1 = result, .dictData = dict});
    }
};

}  // namespace vantelo::zezov
