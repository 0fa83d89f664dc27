#pragma once

#include "readers/zezov/ControllerState.h"
#include "readers/zezov/DezErezo0ControllerDelegate.h"
#include "readers/zezov/OperationInputs.h"

namespace vantelo::zezov {

// What the integrated core needs of the core for old-firmware readers, which builds on this library and joins in with
// setLegacyCore(). An operation takes the transport for itself before it sends, and answers through the delegate.
class LegacyCore : public virtual Owner {
public:
    // The delegate is held weakly; none also detaches the core from the transport.
    virtual void setDelegate(DezErezo0ControllerDelegate* delegate) = 0;
    // Takes the transport: its delegate, its client code and its command table.
    virtual void updateControllerDelegateSetting() = 0;
    virtual bool startAudio() = 0;
    virtual ControllerState getDezErezo0ControllerState() const = 0;
    virtual void updateControllerState(ControllerState state) = 0;
    // The integrated core has taken the reader back: nothing that was under way may sound or be reported any more.
    virtual void forgetReader() = 0;

    virtual void isDeviceHere() = 0;
    virtual void getDeviceInfo() = 0;
    virtual void getKsn() = 0;
    virtual void checkCard(const CheckCardInput& input) = 0;
    virtual void cancelCheckCard() = 0;
    virtual void getEmvCardData() = 0;
    virtual void getEmvCardNumber() = 0;

    // The transaction type counts up from GlobalEmvEnum::FirstTransactionType.
    virtual bool setAmount(const AmountInput& input) = 0;
    virtual void cancelSetAmount() = 0;
    virtual void startEmv(Global emvOption) = 0;
    virtual void startEmvWithData(const StartEmvInput& input) = 0;
    virtual void sendTerminalTime(const QString& terminalTime) = 0;
    virtual void selectApplication(int index) = 0;
    virtual void cancelSelectApplication() = 0;
    virtual void sendPinEntryResult(const QString& pin) = 0;
    virtual void bypassPinEntry() = 0;
    virtual void cancelPinEntry() = 0;
    virtual void sendFinalConfirmResult(bool isConfirmed) = 0;
    virtual void sendVerifyIDResult(bool isVerified) = 0;
    virtual void sendServerConnectivity(bool isConnected) = 0;
    virtual void sendOnlineProcessResult(const QString& tlv) = 0;

    virtual void powerOnIcc() = 0;
    virtual void powerOffIcc() = 0;
    virtual void sendApdu(const QString& apdu, int apduLength) = 0;
    virtual void sendApduWithPkcs7Padding(const QString& apdu) = 0;
    virtual void powerOnNfc(const QString& pollingData) = 0;
    virtual void powerOffNfc() = 0;
    virtual void nfcDataExchange(const QString& data, int dataLength) = 0;
    virtual void readFelicaCardData(const QString& data) = 0;
    virtual void diduzExchangeApdu(const QString& apdu) = 0;
    virtual void diduzBatchExchangeApdu(const ApduBatch& batch) = 0;

    virtual void encryptPin(const QString& pin, const QString& pan) = 0;
    virtual void encryptData(const QString& data) = 0;
    virtual void readTerminalSetting(const QString& tags) = 0;
    virtual void updateTerminalSetting(const QString& tlv) = 0;
};

}  // namespace vantelo::zezov
