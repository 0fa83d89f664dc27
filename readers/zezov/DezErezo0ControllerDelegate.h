#pragma once

#include "readers/zezov/CoreEventSink.h"

namespace vantelo::zezov {

// The events of the legacy core: those of the sink, and the ones that only its readers have. The legacy core calls
// them from work that it has posted to the main loop.
class DezErezo0ControllerDelegate : public virtual CoreEventSink {
public:
    void onDezErezo0DeviceHere(bool isHere) { raiseFlag(PS_onReturnDeviceHere, isHere); }
    void onDezErezo0ReturnKsn(const QVariantMap& ksn) { raiseDict(PS_onReturnKsn, ksn); }
    void onDezErezo0ReturnEmvCardNumber(const QString& number) { raiseText(PS_onReturnEmvCardNumber, number); }
    void onDezErezo0RequestTerminalTime() { raise({PS_onRequestTerminalTime}); }
    void onDezErezo0ReturnEncryptPinResult(const QString& pinBlock, const QString& ksn) {
        raiseText(PS_onReturnEncryptPinResult, pinBlock, ksn);
    }

    void onDezErezo0ReturnPowerOnIccResult(bool isSuccess, const QString& ksn, const QString& atr, int atrLength) {
        raise({.callbackName = PS_onReturnPowerOnIccResult,
               .boolStatus1 = isSuccess,
               .stringData1 = ksn,
               .stringData2 = atr,
               .intValue1 = atrLength});
    }
    void onDezErezo0ReturnPowerOffIccResult(bool isSuccess) { raiseFlag(PS_onReturnPowerOffIccResult, isSuccess); }
    void onDezErezo0ReturnApduResult(bool isSuccess, const QString& apdu, int apduLength) {
        raiseApdu(Global::NoPadding, isSuccess, apdu, apduLength);
    }
    void onDezErezo0ReturnApduResultWithPkcs7Padding(bool isSuccess, const QString& apdu) {
        raiseApdu(Global::Pkcs7Padding, isSuccess, apdu, std::nullopt);
    }
    void onDezErezo0ReturnDiduzExchangeApduResult(const QString& apdu) {
        raiseText(PS_onReturnDiduzExchangeApduResult, apdu);
    }
    void onDezErezo0ReturnDiduzBatchExchangeApduResult(const QVariantMap& apdus) {
        raiseDict(PS_onReturnDiduzBatchExchangeApduResult, apdus);
    }

    void onDezErezo0ReturnPowerOnNfcResult(bool isSuccess, const QString& response, int responseLength) {
        raise({.callbackName = PS_onReturnPowerOnNfcResult,
               .boolStatus1 = isSuccess,
               .stringData1 = response,
               .intValue1 = responseLength});
    }
    void onDezErezo0ReturnPowerOffNfcResult(bool isSuccess) { raiseFlag(PS_onReturnPowerOffNfcResult, isSuccess); }
    void onDezErezo0ReturnNfcDataResult(Global result, const QString& data, int dataLength) {
        raise({.callbackName = PS_onReturnNfcDataResult,
               .enumValue1 = Global::NoPadding,
               .enumValue2 = result,
               .stringData1 = data,
               .intValue1 = dataLength});
    }
    void onDezErezo0ReturnFelicaCardDataResult(Global result, const QString& data) {
        raiseResult(PS_onReturnNfcFelicaDataResult, result, data);
    }

    // The integrated core has no event for these.
    virtual void onDezErezo0ReturnTransactionLog(const QString& /*tlv*/) {}
    virtual void onDezErezo0RequestAdviceProcess(const QString& /*tlv*/) {}
    virtual void onDezErezo0RequestReferProcess(const QString& /*pan*/) {}

private:
    void raiseApdu(Global padding, bool isSuccess, const QString& apdu, std::optional<int> length) {
        raise({.callbackName = PS_onReturnApduResult,
               .enumValue1 = padding,
               .boolStatus1 = isSuccess,
               .stringData1 = apdu,
               .intValue1 = length});
    }
};

}  // namespace vantelo::zezov
