#pragma once

#include "readers/zezov/ControllerState.h"
#include "readers/zezov/DezErezoControllerDelegate.h"
#include "readers/zezov/EmvDeviceControllerDelegate.h"
#include "readers/zezov/OperationInputs.h"

namespace vantelo::zezov {

// The application's one way to a ZEZOV reader in the audio jack, whatever its firmware. Operations return at once;
// their answers and all errors reach the delegate later. TLV, APDUs and data are hexadecimal text.
class DezErezoController final : private EmvDeviceControllerDelegate {
public:
    static DezErezoController& sharedController();

    // Held weakly. Attaching one forgets the reader and all that was under way; the next operation identifies it anew.
    void setDelegate(DezErezoControllerDelegate* delegate);
    DezErezoControllerDelegate* delegate() const { return delegate_.get(); }
    void setDetectDeviceChange(bool isOn);

    bool startAudio();
    void stopAudio();
    bool isDevicePresent() const;
    bool isAllowMicrophoneUsage() const;
    void resetDezErezoController();
    void releaseDezErezoController();
    // With new firmware, only whether the audio link has been started.
    ControllerState getDezErezoControllerState() const;
    ControllerState getDezErezoState() const { return getDezErezoControllerState(); }

    void isDeviceHere();
    void getDeviceInfo();
    void getKsn();
    void checkCard(const CheckCardInput& input = {.checkCardTimeout = kDefaultTimeout});
    void cancelCheckCard();
    void getEmvCardData();
    void getEmvCardNumber();

    void startEmv(int option, const QString& terminalTime = {});
    void startEmvWithData(const StartEmvInput& input);
    // False when the input is refused. The type is one of zezov::transaction.
    bool setAmount(const QString& amount, const QString& cashbackAmount, const QString& currencyCode,
                   int transactionType);
    void cancelSetAmount();
    // yyMMddHHmmss.
    void sendTerminalTime(const QString& terminalTime);
    void selectApplication(int index);
    void cancelSelectApplication();
    void sendPinEntryResult(const QString& pin);
    void bypassPinEntry();
    void cancelPinEntry();
    void sendFinalConfirmResult(bool isConfirmed);
    void sendVerifyIDResult(bool isVerified);
    void sendServerConnectivity(bool isConnected);
    void sendOnlineProcessResult(const QString& tlv);

    void powerOnIcc();
    void powerOffIcc();
    void sendApdu(const QString& apdu, int apduLength);
    void sendApduWithPkcs7Padding(const QString& apdu);
    void powerOnNfc(const QString& pollingData);
    void powerOffNfc();
    void nfcDataExchange(const QString& data, int dataLength);
    void readFelicaCardData(const QString& data);
    void diduzExchangeApdu(const QString& apdu);
    void diduzBatchExchangeApdu(const ApduBatch& batch);

    void encryptPin(const QString& pin, const QString& pan);
    void encryptData(const QString& data);
    void readTerminalSetting(const QString& tags);
    void updateTerminalSetting(const QString& tlv);

    // One entry for each tag, and named ones such as "maskedPAN" for the reader's own tags.
    QMap<QString, QString> decodeTlv(const QString& tlv) const;
    // Only the tags that go to the issuer.
    QString diduzGetIccData(const QString& tlv) const;

    static QString getApiVersion();
    static QString getApiBuildNumber();
    static QMap<QString, QString> getIntegratedApiVersion();
    static QMap<QString, QString> getIntegratedApiBuildNumber();

private:
    DezErezoController() = default;

    void onEmvDeviceGenericCallback(const Wrapper& event) override;

    Weak<DezErezoControllerDelegate> delegate_;
};

}  // namespace vantelo::zezov
