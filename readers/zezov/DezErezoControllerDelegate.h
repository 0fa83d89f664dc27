#pragma once

#include <QStringList>
#include <QVariantMap>

#include "platform/core/Owner.h"

namespace vantelo::zezov {

enum class BatteryStatus { Low, CriticallyLow };

// Only old firmware gives the values from 6 on.
enum class CheckCardResult {
    NoCard = 0,  // Also what a card wait ends with when its time is up.
    ChipInserted = 1,
    NotAChipCard = 2,
    BadSwipe = 3,
    Swiped = 4,
    ReaderFault = 5,
    NotRead = 6,
    SwipedVariant7 = 7,
    SwipedVariant8 = 8,
    Unrecognised = 9,
};

// Whether the result comes with the data of a magnetic stripe.
constexpr bool isSwipe(CheckCardResult result) {
    using enum CheckCardResult;
    return result == Swiped || result == SwipedVariant7 || result == SwipedVariant8;
}

enum class ErrorType {
    InvalidInput = 0,  // Also every error that has no type of its own here.
    NotNumeric = 1,
    InputValueOutOfRange = 2,
    InvalidDataFormat = 3,
    NoAcceptAmountForThisTransactionType = 4,
    NotAcceptCashbackForThisTransactionType = 5,
    Reserved = 6,
    CommError = 7,
    Unknown = 8,
    AudioFailToStart = 9,
    CommLinkUninitialized = 10,
    IllegalState = 11,
    CommandNotAvailable = 12,  // Or the reader is busy.
    AudioRecordingPermissionDenied = 13,
    AudioBackgroundTimeout = 14,
    OtherAudioIsPlaying = 15,
};

enum class NfcStatus { DataReturned, Pending, NoData };

// What a ZEZOV reader tells the application. Every call comes from the main loop. TLV, APDUs and key serial numbers
// are hexadecimal text. Results typed int are the reader's own numbers, of which 0 means success.
class DezErezoControllerDelegate : public virtual Owner {
public:
    // The link and the reader.
    virtual void onError(ErrorType, const QString& /*errorMessage*/) {}
    virtual void onInterrupted() {}
    virtual void onNoDeviceDetected() {}
    virtual void onDevicePlugged() {}
    virtual void onDeviceUnplugged() {}
    virtual void onDeviceHere(bool /*isHere*/) {}
    virtual void onBatteryLow(BatteryStatus) {}
    // Among others "csn", which begins with the reader's serial, and "batteryPercentage".
    virtual void onReturnDeviceInfo(const QVariantMap& /*deviceInfo*/) {}
    // "pinKsn", "trackKsn", "emvKsn", "macKsn", "uid" and "csn".
    virtual void onReturnKsn(const QVariantMap& /*ksn*/) {}

    // Card detection. A swipe gives "PAN", "serviceCode", "expiryDate", "randomNumber", "encTrack2" and "encTrack3".
    virtual void onWaitingForCard() {}
    virtual void onReturnCheckCardResult(CheckCardResult, const QVariantMap& /*cardDataDict*/) {}
    virtual void onReturnCancelCheckCardResult(bool /*isCancelled*/) {}
    virtual void onReturnEmvCardNumber(const QString& /*cardNumber*/) {}
    virtual void onReturnEmvCardDataResult(const QString& /*tlv*/) {}

    // The chip dialogue.
    virtual void onRequestTerminalTime() {}
    virtual void onRequestSetAmount() {}
    virtual void onRequestSelectApplication(const QStringList& /*applicationNames*/) {}
    virtual void onRequestPinEntry() {}
    virtual void onRequestVerifyID(const QString& /*tlv*/) {}
    virtual void onRequestFinalConfirm() {}
    virtual void onRequestCheckServerConnectivity() {}
    virtual void onRequestOnlineProcess(const QString& /*tlv*/) {}
    virtual void onRequestDisplayText(int /*displayText*/) {}
    virtual void onRequestClearDisplay() {}
    virtual void onReturnBatchData(const QString& /*tlv*/) {}
    virtual void onReturnReversalData(const QString& /*tlv*/) {}
    virtual void onReturnTransactionResult(int /*result*/, const QVariantMap& /*data*/) {}

    // Talking to a card directly.
    virtual void onReturnPowerOnIccResult(bool /*isSuccess*/, const QString& /*ksn*/, const QString& /*atr*/,
                                          int /*atrLength*/) {}
    virtual void onReturnPowerOffIccResult(bool /*isSuccess*/) {}
    virtual void onReturnApduResult(bool /*isSuccess*/, const QString& /*apdu*/, int /*apduLength*/) {}
    virtual void onReturnApduResultWithPkcs7Padding(bool /*isSuccess*/, const QString& /*apdu*/) {}
    virtual void onReturnDiduzExchangeApduResult(const QString& /*apdu*/) {}
    virtual void onReturnDiduzBatchExchangeApduResult(const QVariantMap& /*apdus*/) {}
    virtual void onReturnPowerOnNfcResult(bool /*isSuccess*/, const QString& /*response*/, int /*responseLength*/) {}
    virtual void onReturnPowerOffNfcResult(bool /*isSuccess*/) {}
    virtual void onReturnNfcDataResult(NfcStatus, const QString& /*data*/, int /*dataLength*/) {}
    virtual void onReturnFelicaCardDataResult(NfcStatus, const QString& /*data*/) {}

    // Encryption and settings.
    virtual void onReturnEncryptPinResult(const QString& /*pinBlock*/, const QString& /*ksn*/) {}
    virtual void onReturnEncryptDataResult(const QString& /*data*/, const QString& /*ksn*/) {}
    virtual void onReturnReadTerminalSettingResult(int /*status*/, const QString& /*tagValue*/) {}
    virtual void onReturnUpdateTerminalSettingResult(int /*status*/) {}
};

}  // namespace vantelo::zezov
