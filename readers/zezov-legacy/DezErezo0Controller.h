#pragma once

#include "readers/zezov-legacy/DezErezo0_CmdTempData.h"
#include "readers/zezov-legacy/Timing.h"
#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "readers/zezov/CommandData.h"
#include "readers/zezov/LegacyCore.h"

namespace vantelo::zezov {

// The core for ZEZOV readers with old firmware. The integrated core hands it a reader that has answered the start-up
// command in the old format, forwards the operations to it, and takes its events.
//
// One command is in flight at a time. It passes the gate, is played after a short delay, and is repeated until the
// reader acknowledges it. The reader's messages are acknowledged in turn and become events, most of them after a
// delay that lets the acknowledgement out before the application answers.
class DezErezo0Controller final : public LegacyCore, public GA_GenericAudioControllerDelegate {
public:
    using CommandFormat = DezErezo0_CmdTempData::CommandFormat;

    // Making it takes the transport.
    static DezErezo0Controller& sharedController();
    // Lets the driver serve old firmware. To be called before the facade gets its delegate.
    static void joinIntegratedCore();

    // Attachment and state (DezErezo0Controller.cpp).

    void setDelegate(DezErezo0ControllerDelegate* delegate) override;
    DezErezo0ControllerDelegate* delegate() const { return delegate_.get(); }
    void updateControllerDelegateSetting() override;
    bool startAudio() override;
    void stopAudio();
    bool isDevicePresent() const { return transport_.isDevicePresent(); }
    bool isAllowMicrophoneUsage() const { return transport_.isAllowMicrophoneUsage(); }
    ControllerState getDezErezo0ControllerState() const override { return state_; }
    void updateControllerState(ControllerState state) override { state_ = state; }
    static QString getControllerStateString(ControllerState state);
    void forgetReader() override;
    // Also gives the transport back to the integrated core.
    void resetDezErezo0Controller();
    void releaseAudioResource();
    void releaseDezErezo0Controller();
    bool isReleasedAudioResource() const { return isReleasedAudioResource_; }

    bool detectDeviceChange = true;

    // The reader, its card and the chip dialogue (DezErezo0ControllerPayment.cpp).

    void isDeviceHere() override { requestDeviceInfo(true); }
    void getDeviceInfo() override { requestDeviceInfo(false); }
    void getKsn() override;
    void checkCard(const CheckCardInput& input) override;
    // With the time-out of the last call.
    void checkCard();
    void cancelCheckCard() override;
    void getEmvCardData(int checkCardTimeout) { requestEmvCardData(checkCardTimeout, false); }
    void getEmvCardData() override { requestEmvCardData(kDefaultTimeout, false); }
    void getEmvCardNumber() override { requestEmvCardData(kDefaultTimeout, true); }

    // Sends the amount if the reader has asked for it, and else keeps it for the transaction.
    bool setAmount(const AmountInput& input) override;
    void cancelSetAmount() override;
    // Reports why not, as setAmount does.
    bool isAmountValid(const AmountInput& input);
    void startEmv(Global emvOption) override;
    void startEmv(Global emvOption, const QString& terminalTime);
    void startEmvWithData(const StartEmvInput& input) override;
    void sendTerminalTime(const QString& terminalTime) override;
    void selectApplication(int index) override;
    void cancelSelectApplication() override;
    void sendPinEntryResult(const QString& pin) override;
    void bypassPinEntry() override;
    void cancelPinEntry() override;
    void sendFinalConfirmResult(bool isConfirmed) override;
    void sendVerifyIDResult(bool isVerified) override;
    void sendServerConnectivity(bool isConnected) override;
    void sendOnlineProcessResult(const QString& tlv) override;
    void sendReferProcessResult(Global result);
    void cancelReferProcess();

    // Card interfaces, encryption, settings and the command format (DezErezo0ControllerDevice.cpp).

    void powerOnIcc() override;
    void powerOffIcc() override;
    void sendApdu(const QString& apdu, int apduLength) override;
    void sendApduWithPkcs7Padding(const QString& apdu) override;
    void powerOnNfc(const QString& pollingData) override;
    void powerOffNfc() override;
    void nfcDataExchange(const QString& data, int dataLength) override;
    void readFelicaCardData(const QString& data) override;
    void diduzExchangeApdu(const QString& apdu) override;
    void diduzBatchExchangeApdu(const ApduBatch& batch) override;
    void encryptPin(const QString& pin, const QString& pan) override;
    void encryptData(const QString& data) override;
    void readTerminalSetting(const QString& tags) override;
    void updateTerminalSetting(const QString& tlv) override;

    // While the format is unknown: false, and the reader is asked. Of the commands, only GetDeviceInfo then follows.
    bool isCheckedDeviceCommandFormat(legacy::Cmd command);
    void setCommandFormat(CommandFormat format);
    bool isSupportNewCommandFormat() const { return temp_.commandFormat == CommandFormat::New; }

    // Versions and diagnostics (DezErezo0ControllerDiagnostics.cpp).

    static QString getApiVersion() { return ""; }
    static QString getApiBuildNumber();
    static QMap<QString, QString> getIntegratedApiVersion();
    static QMap<QString, QString> getIntegratedApiBuildNumber();
    void testState_PrintCurrentState() const;
    static void testTlvDecode();
    static void test_checkPaperSignatureRequired();
    // Reads the CVM results (tag 9F34) of a TLV and decides nothing from them.
    static void checkPaperSignatureRequired(const QString& tlv);
    // Where the reader's firmware has a word for the developer. It says nothing.
    static void printDebugMessage(const QString&) {}
    static bool redirectConsoleLogToDocumentFolder();

private:
    using Cmd = legacy::Cmd;
    using DelayCode = legacy::DelayCode;
    using Delegate = DezErezo0ControllerDelegate;

    // A message of the reader. Of one that came in pieces, the data is that of them all.
    struct Reply {
        Cmd id;
        Bytes data;
        bool isReceivedNewCommandFormat = false;
    };
    struct ReplyKind;

    // What an event that ends a step does first, beside setting the core idle.
    enum class Then { Continue, Finish };

    // How long the audio link outlives the last frame while the application is in the background.
    static constexpr Duration kBackgroundGrace = 10s;

    DezErezo0Controller();

    static RunLoop& timerThread();
    static RunLoop& sendAndDecodeThread();

    // The call reaches whoever is the delegate when its turn on the main loop comes. No reset takes it back.
    template <class Method, class... Arguments>
    void report(Method method, Arguments... arguments) {
        RunLoop::main().post(*this, [=, this] {
            if (delegate_) (delegate_.get()->*method)(arguments...);
        });
    }
    // Sets the core idle and reports, after a delay during which a reset still cancels both.
    template <class Method, class... Arguments>
    void reportLater(Cmd reply, DelayCode code, Then then, Method method, Arguments... arguments) {
        emitLater(reply, delayOf(code), [=, this] {
            if (then == Then::Finish) stopAudioSoonInBackground();
            setIdle();
            report(method, arguments...);
        });
    }

    // DezErezo0Controller.cpp
    void initAllObject();
    void updateAudioSetting();
    void setIdle() { updateControllerState(ControllerState::Idle); }
    void ResetTimerAndResetTempData();
    void ResetTimerAndResetTempData_WithoutCancelPerformSelector();
    void cancelAllCallbackSelector();
    void emitLater(Cmd reply, Duration delay, Work emitter);
    void reportError(Global type, const QString& message);
    void refuse(const Refusal& refusal);
    void fail(Global type, const QString& message);
    void failCommunication(const QString& detail);
    void failLength(const QString& mark);
    void WillResignActiveNotification();
    void performSelector_stopAudioAfterPressedHome(Duration delay);
    void stopAudioAfterPressedHome();
    void stopAudioSoonInBackground();
    void stopAudioAfterPressedHome_WithoutBackgroundError();
    bool hasCardDialogueInHistory() const;
    void onEvent(TransportEvent event) override;
    void onDevicePlugged() override { onDeviceChange(&Delegate::onCoreDevicePlugged); }
    void onDeviceUnplugged() override { onDeviceChange(&Delegate::onCoreDeviceUnplugged); }
    void onDeviceChange(void (CoreEventSink::*event)());
    void handleResetUnifiedDeviceInfoDict_Audio();

    // DezErezo0ControllerSending.cpp
    bool isPassedCheckingBeforeSendCommand();
    bool accept(const std::optional<Refusal>& refusal);
    void submit(Cmd command, Bytes data);
    void send(Cmd command, Bytes data);
    void GenerateCommandUsingTempDataWithIsResendStatus(bool isResend);
    void GenerateCommandUsingTempDataWithDelay(bool isResend);
    int outputFrequency() const;
    Duration delayOf(DelayCode code) const;
    void GenerateAckWithDelay(Cmd reply);
    void onAudioStateChange(AudioState state) override;
    void handleWaitingForResultCmd();
    void Timer_StartTimerWithMaxResendCount(legacy::Patience patience);
    void Timer_CheckAndNotifyTimeout(legacy::Patience patience);
    void stopTimerInAllThread();
    void restartAudioAfterTimeout();
    void handleTimeout();
    void performSelector_onWaitingForCard();
    void cancelWaitingForCard();
    void endCancelCheckCard(bool isCancelled);

    // DezErezo0ControllerPayment.cpp
    void requestDeviceInfo(bool isGettingProductInfo);
    void requestEmvCardData(int checkCardTimeout, bool isUsingGetEmvCardNumber);
    void sendCheckCard(ByteView options);
    void forgetOnlineDialogue();
    void beginTransaction(bool answersByItself);
    Bytes startOfTransaction(std::uint8_t option, const QString& terminalTime);
    void triggerCallback_onErrorForSetAmount();
    void sendOnlineProcessResultAgain();

    // DezErezo0ControllerDevice.cpp
    void sendSettingCommand(Cmd command, const QString& hex);
    void sendCommand_encryptData(int index);
    void sendOneCommandFromBatch();
    void getNewDeviceInfo();
    void sendCommandAfterCheckedDeviceCommandFormat();
    bool isSendByNewCommandFormat(Cmd command) const;
    bool isCurrCmdSendByNewCommandFormat() const { return isSendByNewCommandFormat(temp_.currCmdID); }
    void appendAdditionalDataByte(Bytes& cmdData, std::uint8_t mappingByte, Cmd currCmdName) const;

    // DezErezo0ControllerDecoding.cpp
    static const ReplyKind& kindOf(Cmd reply);
    void onDataReceived(const ReceivedFrame& frame) override;
    void DezErezo0DecodeCommandData(const Reply& reply);
    bool needsAck(const Reply& reply) const;
    bool isExpected(Cmd reply) const;
    bool isAlreadyStartEMV() const;
    bool isReceivedDuplicatedCmd(Cmd reply) const;
    void onUnknownReply();
    void onUnexpectedReply();
    void onUnhandledReply(const Reply& reply);
    void onAck(const Reply& reply);
    void onCommandAccepted();
    void onCommandNotAvailable(Cmd refused);
    std::optional<std::vector<Bytes>> addPiece(const Reply& piece, Duration wait);
    void onStrayPiece(const Reply& piece, Duration wait);
    void onTlvPiece(const Reply& piece);
    bool answerRepeatedOnlineRequest(Cmd reply);

    // DezErezo0ControllerPaymentReplies.cpp
    void onCardStatus(const Reply& reply);
    void onEmvCardData(const Reply& reply);
    void onApplicationPiece(const Reply& piece);
    void onAmountRequest(const Reply& reply);
    void onTerminalTimeRequest(const Reply& reply);
    void onConnectivityRequest(const Reply& reply);
    void onPinRequest(const Reply& reply);
    void onVerifyIDRequest(const Reply& reply);
    void onFinalConfirmRequest(const Reply& reply);
    void onReferralRequest(const Reply& reply);
    void onOnlineRequest(const Reply& reply);
    void onTransactionData(const Reply& reply);
    void onDisplayMessage(const Reply& reply);
    void onClearDisplay(const Reply& reply);
    void onStartEmvResult(const Reply&) { setIdle(); }
    void onTransactionResult(const Reply& reply);
    std::optional<QString> unwrapOrFail(const Reply& reply);

    // DezErezo0ControllerDeviceReplies.cpp
    void onNewDeviceInfo(const Reply& reply);
    void onDeviceInfo(const Reply& reply);
    void onKsn(const Reply& reply);
    void onEncryptedPin(const Reply& reply);
    void onEncryptedData(const Reply& reply);
    void onIccPoweredOn(const Reply& reply);
    void onIccPoweredOff(const Reply& reply);
    void onApduResponse(const Reply& reply);
    void onNfcPoweredOn(const Reply& reply);
    void onNfcPoweredOff(const Reply& reply);
    void onNfcData(const Reply& reply);
    void onFelicaData(const Reply& reply);
    void onSettingValue(const Reply& reply);
    void onSettingUpdated(const Reply& reply);
    void onExchangedApdu(const Reply& reply);
    void continueBatch(const QString& response);

    GA_GenericAudioController& transport_ = GA_GenericAudioController::sharedController();
    DezErezo0_CmdTempData& temp_ = DezErezo0_CmdTempData::sharedInstance();
    Weak<Delegate> delegate_;
    ControllerState state_ = ControllerState::CommLinkUninitialized;
    bool isReleasedAudioResource_ = false;

    // A reset cancels those of the delayed calls that wait on its own loop, all emitters, and no acknowledgement.
    Owner delayedCalls_;
    std::map<Cmd, Timer> emitters_;
    Owner acknowledgements_;

    Timer responseTimer_;
    Timer pendingSend_;
    Timer onlineResultRepeat_;
    // Active while an acknowledgement is being played.
    Timer generatingAck_;
    Timer amountError_;
    Timer backgroundStop_;
};

}  // namespace vantelo::zezov
