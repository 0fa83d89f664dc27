#pragma once

#include <QStringList>

#include "platform/core/Owner.h"
#include "readers/aldun/RetData.h"

namespace vantelo::aldun {

// The result of a card read.
struct DecodedCard {
    static constexpr int kStripe = 0;
    static constexpr int kChip = 1;
    static constexpr int kSwipedChip = 2;
    static constexpr int kUntold = -1;

    QString format = "d";
    QString ksn;  // Upper-case hexadecimal, as are the tracks, the random number and the PAN block.
    QString encTracks;
    int track1Length = 0;
    int track2Length = 0;
    int track3Length = 0;
    QString randomNumber;
    QString cardNumber;  // In clear.
    QString pan;
    QString expiryDate;
    QString cardHolderName = "";
    QString mac;            // Lower-case hexadecimal, as are all the texts below.
    QString QTPlayReadBuf;  // The whole reply.
    int cardType = kStripe;
    QString cardserial;
    QString emvDataInfo;
    QString cvmData;
};

// The status with which dataArrive() is called. Only kParsed comes with a record.
namespace arrival {
inline constexpr int kParsed = 0;
inline constexpr int kNoHeadset = -2;
inline constexpr int kTimedOut = -3;
inline constexpr int kPrintTextTooLong = -4;
}  // namespace arrival

// What a reader reports over either link.
class AldunListener : public virtual Owner {
public:
    // These come on the driver's own run loops.
    virtual void dataArrive(const RetData* /*record*/, int /*status*/) {}
    virtual void onWaitingForCardSwipe() {}
    virtual void EmvOperationWaitiing() {}
    virtual void onTimeout() {}
    virtual void onError(int /*code*/, const QString& /*msg*/) {}

    // These come on the reply loop over Bluetooth, and on the main loop over the jack.
    virtual void onDeviceKind(int /*kind*/) {}
    virtual void onLoadParam(const QString& /*param*/) {}
    virtual void onICResponse(int /*result*/, const QString& /*resScript*/, const QString& /*data*/) {}

    // These come on the main loop.
    virtual void onDecodeCompleted(const DecodedCard& /*card*/) {}
    virtual void onGetKsnCompleted(const QString& /*ksn*/) {}
    virtual void onGetKsnAndVersionCompleted(const QStringList& /*ksnAndVersion*/) {}
    virtual void didfinishICUpdate() {}
    virtual void initComplete() {}
    virtual void desEncComplete(const QString& /*result*/) {}
    virtual void desDecComplete(const QString& /*result*/) {}
    virtual void tranPinComplete(const QString& /*pinBlock*/) {}
};

}  // namespace vantelo::aldun
