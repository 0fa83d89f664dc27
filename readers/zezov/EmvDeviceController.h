#pragma once

#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "readers/zezov/CommandData.h"
#include "readers/zezov/EmvDeviceControllerDelegate.h"
#include "readers/zezov/EmvDevice_CmdTempData.h"
#include "readers/zezov/EmvDevice_PrinterUtility.h"
#include "readers/zezov/LegacyCore.h"
#include "readers/zezov/ZezeZuz0ControllerDelegate.h"

namespace vantelo::zezov {

// Which core carries out the operations, as the reader's answer to the start-up command has decided.
enum class CoreFormat { Legacy = 1, ZezeZuz = 3, Integrated = 10 };

// The integrated core. It identifies the reader, speaks the new firmware's protocol with its timers and resends,
// hands an old reader to the legacy core, and reports the events of both to its delegate.
//
// An operation passes the gate (submit), its frame waits in the output queue, and a timer repeats it until a reply
// comes. Replies are put together from blocks, acknowledged, turned into events (Replies.h) and raised.
class EmvDeviceController final : public GA_GenericAudioControllerDelegate,
                                  public DezErezo0ControllerDelegate,
                                  public ZezeZuz0ControllerDelegate {
public:
    static EmvDeviceController& sharedController();

    static QString getApiVersion() { return "1.0.0"; }
    static QString getApiBuildNumber();
    static QString getSessionToken();
    static QString getCurrentTimeString();
    // One entry for each tag, and named ones such as "maskedPAN" for the reader's own tags.
    static QMap<QString, QString> decodeTlv(const QString& tlv);
    static QString diduzGetIccData(const QString& tlv);
    // A probe that only logs the method of the cardholder verification results (9F34) among the chip data.
    static void checkPaperSignatureRequired(const QString& tlv);

    // Attachment and state (EmvDeviceController.cpp).

    // Held weakly. It gets the typed calls too until the callback type is set to "Generic".
    void setDelegate(EmvDeviceControllerDelegate* delegate);
    EmvDeviceControllerDelegate* delegate() const { return delegate_.get(); }
    void setCallbackType(const QString& type);
    // 1 while the typed calls are delivered too, else 0.
    int getApiCallbackFormat() const { return deliversTypedCalls_ ? 1 : 0; }
    // "sendApdu" sends the APDU and answers nothing; "getDezErezoControllerState" and "getZezeZuzControllerState"
    // answer the state of that core. Any other name does nothing and answers nothing.
    std::optional<int> genericEmvDeviceFunction(const GenericCall& call);
    // Coming back to the front cancels the stop of the audio link that leaving it has scheduled.
    void addObserver_WillEnterForegroundNotification();
    void removeObserver_WillEnterForegroundNotification();
    void setDetectDeviceChange(bool isOn) { detectDeviceChange_ = isOn; }
    bool detectDeviceChange() const { return detectDeviceChange_; }
    void setLogChannelCommand(bool isOn) { temp_.product.isLogChannelCommand = isOn; }
    // Held weakly. Without one, an old-firmware reader counts as one that does not answer.
    void setLegacyCore(LegacyCore* core) { legacyCore_ = core; }

    ControllerState getEmvDeviceControllerState() const { return state_; }
    ControllerState getEmvDeviceState() const { return state_; }
    ControllerState getDezErezoControllerState() const;
    static QString getControllerStateString(ControllerState state);
    void testState_PrintCurrentState() const;
    const EmvDevice_CmdTempData& tempData() const { return temp_; }
    bool isUnknownProduct() const { return !temp_.product.deviceProductID; }
    CoreFormat getApiCoreFormat() const;
    // Whether the reader has a keypad.
    bool isZezeZuz() const;
    bool isZezeZuzPlus() const;

    bool startAudio();
    void stopAudio();
    bool isDevicePresent() const;
    bool isAllowMicrophoneUsage() const { return transport_.isAllowMicrophoneUsage(); }
    void resetEmvDeviceController();
    void stopEmvDevice();
    void releaseEmvDeviceController();
    void releaseAudioResource();

    // The reader, its card and the chip dialogue (EmvDeviceControllerPayment.cpp).

    void isDeviceHere() { getDeviceInfo_Internal(true); }
    void getDeviceInfo() { getDeviceInfo_Internal(false); }
    void getKsn();
    void checkCard(const CheckCardInput& input) { checkCard_Internal(input, false); }
    void getMagStripeCardNumber();
    void cancelCheckCard();
    void getEmvCardData(const EmvCardDataInput& input) { getEmvCardData_Internal(input, false); }
    void getEmvCardNumber(const EmvCardDataInput& input) { getEmvCardData_Internal(input, true); }

    // Sends the amount if the reader has asked for it or has a keypad, and else keeps it for startEmvWithData.
    bool setAmount(const AmountInput& input);
    void cancelSetAmount();
    void enableInputAmount(const InputAmountMode& mode);
    void disableInputAmount();

    void startEmvWithData(const StartEmvInput& input);
    void sendTerminalTime(const QString& terminalTime);
    void selectApplication(int index);
    void cancelSelectApplication();
    void startPinEntry();
    void sendPinEntryResult(const QString& pin);
    void bypassPinEntry();
    void cancelPinEntry();
    void sendFinalConfirmResult(bool isConfirmed);
    void sendVerifyIDResult(bool isVerified);
    void sendServerConnectivity(bool isConnected);
    void sendOnlineProcessResult(const QString& tlv);

    // Card interfaces, encryption, settings and printing (EmvDeviceControllerDevice.cpp).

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

    void encryptPin(QString pin, QString pan);
    void encryptData(QString data);
    void injectSessionKey(const SessionKeyInput& key);
    void readTerminalSetting(const QString& tags);
    void updateTerminalSetting(const QString& tlv);
    void ota(const QString& data);
    void echo(const QString& data);
    void startGetPhoneNumber();
    void cancelGetPhoneNumber();

    void startPrinting(int numberOfReceipts, int printNextDataTimeout, int noPaperTimeout);
    void sendPrinterData(ByteView data);
    // Both are empty after an error, which they report.
    QString getBarCodeCommand(const BarCodeRequest& request);
    QString getImageCommand(const Picture& picture, int threshold = EmvDevice_PrinterUtility::kDefaultThreshold);

    // Bluetooth, for which the transport has no radio (EmvDeviceControllerBluetooth.cpp).

    void scanBTv4(const QStringList& names, int scanTimeout = 120);
    void stopScanBTv4();
    void connectBTv4(const QVariant& peripheral, int connectTimeout = 15);
    void connectBTv4withUUID(const QString& uuid, int connectTimeout);
    QString getPeripheralUUID(const QVariant& peripheral) const;
    void disconnectBTv4();
    // The transport cannot search for or open a Bluetooth 2 accessory, so these do nothing.
    void scanBTv2(const QStringList& /*names*/, const QStringList& /*protocolStringArray*/) {}
    void connectBTv2(const QVariant& /*accessory*/) {}
    void startBTv2(const QStringList& /*names*/, const QStringList& /*protocolStringArray*/) {}
    void stopBTv2() {}
    void stopScanBTv2() { stopBTv2(); }
    void disconnectBTv2() { stopBTv2(); }
    void stopBTv2AfterPowerDownCmd();

    // The start-up command, which the first operation sends by itself.
    void init0x50();

private:
    // What one operation is to each core.
    struct Operation {
        CommandName command;
        // What the integrated core sends; with none, it sends nothing.
        std::optional<CommandData> data;
        std::function<void(LegacyCore&)> legacy;
        // Reported whichever core is in charge. A refusal inside the data concerns the integrated core only.
        std::optional<Refusal> refusal;
        std::optional<Refusal> zezeZuzRefusal;
        // Runs once the gate has let the operation pass, so that a refused call leaves the reply flags alone.
        Work onAccepted;
        // For data that depends on the core's state at that moment. Not run on refused data.
        std::function<void(CommandData&)> prepare;
        bool isInBlocks = false;
        std::optional<bool> isWithResponse;
    };

    // What the one timer is waiting for.
    enum class Awaited { Reply, NextBlock, Card };

    template <class Method, class... Arguments>
    static std::function<void(LegacyCore&)> toLegacy(Method method, Arguments... arguments) {
        return [=](LegacyCore& core) { (core.*method)(arguments...); };
    }

    EmvDeviceController();

    // EmvDeviceController.cpp
    void initAllObject();
    void updateClientSetting();
    void updateControllerState(ControllerState state);
    void closeLink();
    void switchToDezErezo0();
    void switchToZezeZuz0_BTv4();
    void ResetTimerAndResetTempData();
    void ResetTimerAndResetTempData_WithoutCancelPerformSelector();
    void forgetCommand();
    void WillResignActiveNotification();
    void WillEnterForegroundNotification() { backgroundStop_.cancel(); }
    void stopAudioAfterPressedHome(bool isReadingCard);
    void stopAudioAutomaticallyInBackground();
    void onEvent(TransportEvent event) override;
    void onDevicePlugged() override { raise({PS_onAudioPlugged}); }
    void onDeviceUnplugged() override { raise({PS_onAudioUnplugged}); }
    void resetAfterAudioPluggedAndUnplugged();
    bool isInMode(CommunicationMode mode) const { return temp_.communicationMode == mode; }
    void setCommMode(CommunicationMode mode) { temp_.communicationMode = mode; }
    void triggerInvalidModeError();

    // EmvDeviceControllerSending.cpp
    void submit(const Operation& operation);
    void cancel(CommandName cancelled, std::function<void(LegacyCore&)> legacy = {}, Work beforeSending = {});
    bool isAllowToSendCommand(CommandName command, Work heldBackCall = {});
    bool isLinkReady();
    void setCommand(CommandName name, ByteView data);
    void sendCommand(CommandName name, ByteView data);
    void sendInit();
    void handleSendHugeData();
    void genericSendBlockCommand(int index);
    void GenerateNewCommandAndStartNewTimer();
    void resendCommand(bool isStartNewTimer);
    void GenerateCommand(bool isResend, bool isStartNewTimer);
    void generateChannelAck(int status, int currentBlockIndex, int maxBlockIndex);
    void generateResponseAck(CommandName name);
    void handOver(const OutgoingFrame& frame);
    void GenerateCommandInSubThread(const OutgoingFrame& frame);
    int outputFrequency(CommandName command) const;
    void onAudioStateChange(AudioState state) override;
    void enterStateFor(CommandName command);
    void startNewTimer(Awaited awaited, Duration wait);
    bool isAwaiting(Awaited awaited) const { return timer_.isActive() && awaited_ == awaited; }
    void stopTimerInAllThread();
    void Timer_CheckAndNotifyTimeout();
    void handleTimeout();

    // EmvDeviceControllerReplies.cpp
    void onChannelDataReceived(const ChannelResult& result) override;
    void onOldFirmwareAnswer();
    void onChannelAck(const ChannelResult& frame);
    void onChannelNack(const ChannelResult& frame);
    void onBlock(const ChannelResult& frame);
    void onApiFrame(ByteView frame);
    bool checkStatus(std::uint16_t id, std::uint8_t status);
    void onInvalidApiFrame(const char* error);
    void repeatInit();
    void endExchange();
    void decodeTlvCommandFormat(std::uint16_t id, ByteView data);
    void onInitResult(const TextDict& tags);
    void continuePreviousCommandAfterInit();
    void followDialogue(const Wrapper& event);
    void continueBatch(const QString& response);

    // EmvDeviceControllerEvents.cpp
    void raise(Wrapper event) override;
    void raiseLater(const Wrapper& event, Duration delay = 120ms);
    void report(const Refusal& refusal);
    bool prepareEvent(Wrapper& event);
    void applySideEffects(Event event);

    // EmvDeviceControllerPayment.cpp and EmvDeviceControllerDevice.cpp
    void getDeviceInfo_Internal(bool isDeviceHere);
    void checkCard_Internal(const CheckCardInput& input, bool isGetMagStripeCardNumber);
    void getEmvCardData_Internal(const EmvCardDataInput& input, bool isGetEmvCardNumber);
    Bytes getAmountCommandData(const AmountInput& input);
    Bytes takeNextBatchEntry();
    QString printerDataOrError(const QString& text);

    // EmvDeviceControllerBluetooth.cpp
    bool passesBluetoothModeCheck();
    bool isBluetoothOn();
    void sendStartUpCommand();
    void scheduleReconnectBTv4();
    void reconnectBTv4();
    void abandonConnectionBTv4();
    void failBTv4(const QString& reason);
    void disconnectBTv4AndResetState();
    void resetConnectingFlagAndSelectorBTv4();
    void stopScanAndClearFoundPeripheralsBTv4();
    void raiseBTv4Connected();
    void settleBTv4Connected();
    void settleBTv4Disconnected();
    void onBTv4DeviceConnected() override;
    void onBTv4WillRestoreState(const QVariantMap&) override;
    void onBTv4DeviceListRefreshWithDict(const QVariantMap& lists) override;
    void onBTv4PeripheralRetrievedByUUID(const QVariantList& peripherals) override;
    void onBTv4DidUpdateState(int state) override;
    void onBTv4DeviceDisconnectedWithDict(const QVariantMap&) override;
    void onBTv4ScanTimeout(const QVariantList&, const QVariantList&) override;
    void onBTv4Error(int code) override;
    void onBTv4ReceivedRSSI(int RSSI) override;
    void onBTv2DeviceConnected() override;
    void onBTv2DeviceDisconnected() override;
    void onBTv2ScanTimeout(const QVariant&, const QVariantList&) override { temp_.bluetooth.isMonitoringBTv2 = false; }
    void onBTv2Error(int code) override;

    GA_GenericAudioController& transport_ = GA_GenericAudioController::sharedController();
    Weak<EmvDeviceControllerDelegate> delegate_;
    Weak<LegacyCore> legacyCore_;
    bool detectDeviceChange_ = true;
    bool deliversTypedCalls_ = true;
    ControllerState state_ = ControllerState::CommLinkUninitialized;
    EmvDevice_CmdTempData temp_;

    OutputQueue output_;
    // Set while the transport is taking a frame.
    const OutgoingFrame* frameInHand_ = nullptr;
    Awaited awaited_ = Awaited::Reply;
    Timer timer_;
    Timer backgroundStop_;
    Timer reconnect_;
};

}  // namespace vantelo::zezov
