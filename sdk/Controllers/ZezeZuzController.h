#pragma once

#include "sdk/Controllers/ZEZOVCtrl.h"
#include "sdk/Controllers/ZezeZuzControllerDelegate.h"

namespace vantelo::sdk {

// The ZezeZuz reader interface on top of ZEZOVCtrl. A request that fails gives no callback, and the dispatcher has
// no reader command for the message types below, so only the Bluetooth operations have an effect on a reader.
class SDK_EXPORT ZezeZuzController : public ZEZOVCtrlDelegate {
public:
    enum MessageType {
        kDeviceInfo = 0x5000,
        kCheckCard = 0x5002,
        kStartEmv = 0x5003,
        kSetAmount = 0x5004,
        kCancelSetAmount = 0x5005,
        kPinEntry = 0x5007,
        kCancelPinEntry = 0x500A,
        kCancelCheckCard = 0x500C,
        kSelectApplication = 0x500E,
        kEmvCardData = 0x500F,
        kEmvCardNumber = 0x5010,
        kMagStripeCardNumber = 0x5011,
        kEncryptData = 0x5012,
    };

    static ZezeZuzController& sharedController();
    explicit ZezeZuzController(std::unique_ptr<ZEZOVCtrl> zezovCtrl = std::make_unique<ZEZOVCtrl>());

    void getDeviceInfo();
    void checkCard() { zezovCtrl_->exec(kCheckCard); }
    // Whatever it is given, it asks for a PIN.
    void checkCard(const QVariant& /*ignored*/) { startPinEntry(); }
    void cancelCheckCard() { zezovCtrl_->exec(kCancelCheckCard); }
    void startEmv(int option);
    void startEmvWithData(const QVariantMap& data);
    bool setAmount(const QString& amount, const QString& cashbackAmount, const QString& currencyCode,
                   int transactionType, const QStringList& currencyCharacters);
    void cancelSetAmount() { zezovCtrl_->exec(kCancelSetAmount); }
    // With the key and the random of the settings.
    void startPinEntry();
    void startPinEntry(const QVariantMap& settings);
    void cancelPinEntry() { zezovCtrl_->exec(kCancelPinEntry); }
    void getEmvCardData() { zezovCtrl_->exec(kEmvCardData); }
    void getEmvCardNumber() { zezovCtrl_->exec(kEmvCardNumber); }
    void getMagStripeCardNumber() { zezovCtrl_->exec(kMagStripeCardNumber); }
    void encryptData(const QString& data);
    void encryptDataWithSettings(const QVariantMap& settings);

    // Time-outs are in seconds.
    void scanBTv4(const QStringList& deviceNames, std::optional<int> scanTimeout = {});
    void stopScanBTv4() { zezovCtrl_->exec(ZEZOVCtrl::kStopScan); }
    void connectBTv4withUUID(const QString& identifier, int connectTimeout);
    void connectBTv4(const Peripheral& peripheral, int connectTimeout);
    void disconnectBTv4() { zezovCtrl_->exec(ZEZOVCtrl::kDisconnect); }

    // The rest of the interface, which this controller accepts and has no use for.
    void startSwipe() {}
    void selectApplication(int) {}
    void cancelSelectApplication() {}
    void sendFinalConfirmResult(bool) {}
    void sendServerConnectivity(bool) {}
    void sendOnlineProcessResult(const QString&) {}
    void enableInputAmount(const QString&, const QStringList& /*currencyCharacters*/ = {}) {}
    void disableInputAmount() {}
    void sendPinEntryResult(const QString&) {}
    void bypassPinEntry() {}
    void startPrinting(int, int /*printNextDataTimeout*/, int /*noPaperTimeout*/) {}
    void sendPrinterData(const QByteArray&) {}
    void startGetPhoneNumber() {}
    void cancelGetPhoneNumber() {}
    void getEmvCardBalance(const QVariantMap&) {}
    void getEmvTransactionLog(const QVariantMap&) {}
    void getEmvLoadLog(const QVariantMap&) {}
    void readTerminalSetting(const QString&) {}
    void updateTerminalSetting(const QString&) {}
    void diduzExchangeApdu(const QString&) {}
    void diduzBatchExchangeApdu(const QVariantMap&) {}
    void injectSessionKey(const QVariantMap&) {}
    void releaseZezeZuzController() {}
    bool startAudio() { return false; }
    void stopAudio() {}
    bool isDevicePresent() const { return false; }
    int getZezeZuzControllerState() const { return 1; }
    QString getApiVersion() const { return "1.0"; }
    QString getApiBuildNumber() const { return "1"; }
    QString getIntegratedApiVersion() const { return {}; }
    QString getIntegratedApiBuildNumber() const { return {}; }
    QString getPeripheralUUID(const Peripheral&) const { return {}; }
    std::optional<QVariantMap> diduzGetIccData(const QString&) const { return {}; }
    std::optional<QVariantMap> decodeTlv(const QString&) const { return {}; }

    void handleZEZOVCtrlDelegate(int type, const Message& message) override;

    Weak<ZezeZuzControllerDelegate> delegate;

private:
    std::unique_ptr<ZEZOVCtrl> zezovCtrl_;
    // The readers that the link has listed, as the delegate is told of them.
    QList<Peripheral> peripherals_;
};

}  // namespace vantelo::sdk
