#pragma once

#include <QVariantMap>

#include "platform/core/Owner.h"

namespace vantelo::zezov {

enum class SwipeDecodeError { SwipeFailed = 0, Crc = 1, Communication = 2, Track2Length = 4, Track3Length = 5 };
enum class PinKey { Digit, Backspace, Cancel, Clear, Enter, Bypass, WrongLength };

// Card data as client variant 3 takes it.
struct SwipedCard {
    QString formatID;
    QString ksn;
    QString encTracks;
    int track1Length = 0;
    int track2Length = 0;
    int track3Length = 0;
    QString randomNumber;
    QString maskedPAN;
    QString expiryDate;
    QString cardHolderName;
};

// What the swiper core reports, always from the main loop and after the call or frame that caused it.
class ZAdirudControllerDelegate : public virtual Owner {
public:
    virtual void onWaitingForDevice() {}
    virtual void onNoDeviceDetected() {}
    virtual void onDevicePlugged() {}
    virtual void onDeviceUnplugged() {}
    virtual void onInterrupted() {}
    virtual void onIllegalStateError() {}
    virtual void onTimeout() {}
    virtual void onError(int /*code*/, const QString& /*message*/) {}

    virtual void onWaitingForCardSwipe() {}
    virtual void onCardSwipeDetected() {}
    virtual void onDecodingStart() {}
    virtual void onDecodeError(SwipeDecodeError) {}
    virtual void onDecodeCompleted(const QVariantMap& /*cardData*/) {}
    virtual void onDecodeCompleted_C3(const SwipedCard&) {}

    virtual void onWaitingForPinEntry() {}
    virtual void onPinEntryDetected(PinKey) {}
    virtual void onEPBDetected() {}
    // Client variant 3 only; the others get the PIN block with the card data.
    virtual void onPinInputCompleted(const QVariantMap& /*pinData*/) {}
    virtual void onReturnPinPadMappingFromDiDUZ(const QString&) {}
    virtual void onReturnEPBFromDiDUZ(const QString&) {}

    virtual void onEncryptDataCompleted(const QVariantMap&) {}
    virtual void onApduResponseReceived(const QString&) {}
    virtual void onBatchApduResponseReceived(const QMap<int, QString>& /*responsesByKey*/) {}
    virtual void onGetKsnCompleted(const QString&) {}
    virtual void onGetFirmwareVersionCompleted(const QString&) {}
    virtual void onGetBatteryVoltageCompleted(const QString& /*volts*/) {}
    virtual void onSetMasterKeyCompleted(bool /*isSuccess*/) {}
};

}  // namespace vantelo::zezov
