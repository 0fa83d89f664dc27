#pragma once

#include "platform/core/RunLoop.h"
#include "readers/zezov-legacy/swiper/SwiperRequests.h"
#include "readers/zezov-legacy/swiper/ZAdirudControllerDelegate.h"
#include "readers/zezov-legacy/swiper/ZAdirudSettings.h"
#include "readers/zezov-transport/GA_GenericAudioControllerDelegate.h"

namespace vantelo::zezov {

struct SwiperCardData;

// The core for ZEZOV's older swipers and their PIN pads. It runs one command at a time, never resends, and takes the
// transport when it is created and with every command.
class ZAdirudController final : public GA_GenericAudioControllerDelegate {
public:
    enum class State { Idle, WaitingForDevice, Recording, Decoding };

    static ZAdirudController& sharedController();

    // None also detaches the core from the transport.
    void setDelegate(ZAdirudControllerDelegate* delegate);
    void setSettings(const ZAdirudSettings& settings);
    void releaseAudioResource();
    bool isReleasedAudioResource() const { return isReleasedAudioResource_; }
    void startAudio();
    void stopAudio();
    // Every command switches the detection on again.
    void setDetectDeviceChange(bool isOn);
    bool detectDeviceChange() const { return detectDeviceChange_; }
    bool isDevicePresent() const;
    State getZAdirudControllerState() const { return state_; }
    State getZAdirudState() const { return state_; }
    void updateControllerState(State state) { state_ = state; }
    static QString getControllerStateString(State state);
    // Ends the command in flight as interrupted: now, or in 0.1 s unless another command is accepted first.
    void stopZAdirud();
    void performSelector_stopZAdirud();

    static QString getApiVersion() { return ZAdirudSettings::kApiVersion; }
    QString getApiBuildNumber() const;
    static QMap<QString, QString> getIntegratedApiVersion();
    static QMap<QString, QString> getIntegratedApiBuildNumber();
    static QStringList getUnimplementedCallbackName();

    // Queries. The first reports neither an answer nor its absence.
    void isDeviceHere();
    void getFirmwareVersion();
    void getBatteryVoltage();
    void getZAdirudKsn();
    // These return the answer in place of reporting it, and an empty text on refusal or failure.
    QString getFirmwareVersion_BlockMode();
    QString getBatteryVoltage_BlockMode();
    QString getZAdirudKsn_BlockMode();
    bool isBlockModeInProgress();

    // Swipes.
    void startZAdirud();
    void startZAdirud(const WorkingKeys& keys);
    void startZAdirud(const QString& amount, const WorkingKeys& keys);
    void startZAdirud(const QString& randomNumber, const QString& dataInHex);
    void startZAdirudWithRandomNumber(const QString& randomNumber);
    void startZAdirudWithPinEntry();
    void startZAdirudWithPinEntry(const WorkingKeys& keys);

    // The PIN pad.
    void startPINEntry(std::optional<int> mode = std::nullopt);
    // The one command that may be sent while another is in flight, but not before the last one is acknowledged.
    void sendPINKeyLocation(int position);

    // Keys, ciphers and the chip.
    void setKey(int key);
    void setMasterKey(const QString& masterKey, int masterKeyLength);
    void setMasterKey(const WorkingKeys& keys);
    void encryptData(const QString& data);
    void encryptData(const QString& data, const QString& randomNumber);
    void encryptDataWithSettings(const EncryptionSettings& settings);
    void exchangeAPDU(const QString& apdu);
    void batchExchangeAPDU(const SwiperApduBatch& batch);

private:
    using Delegate = ZAdirudControllerDelegate;

    ZAdirudController();

    template <class Method, class... Arguments>
    void queue(Method method, Arguments... arguments) {
        RunLoop::main().post(*this, [=, this] {
            if (delegate_) (delegate_.get()->*method)(arguments...);
        });
    }
    // Ends the command in flight with its result.
    template <class Method, class... Arguments>
    void deliver(Method method, Arguments... arguments) {
        ResetTimerAndResetTempData();
        queue(method, std::move(arguments)...);
    }

    void initAllObject();
    void updateAudioSetting();
    void ResetTimerAndResetTempData();
    void triggerCallback_onError(const SwiperError& error);
    void WillEnterForegroundNotification();

    void onEvent(TransportEvent event) override;
    void onAudioStateChange(AudioState state) override;
    void onDataReceived(const ReceivedFrame& frame) override;
    void onDevicePlugged() override;
    void onDeviceUnplugged() override;
    void failToStart(const SwiperError& error);

    bool isPassedCheckingBeforeSendCommand(SwiperCmd cmd);
    void submit(SwiperCmd cmd, const SwiperRequest& request = {});
    void submitIfValid(SwiperCmd cmd, const SwiperRequest& request);
    void play(ByteView fields = {});
    void sendOneCommandFromBatch();
    SwiperCmd ksnQuery() const;
    QString getBlockModeResultString(SwiperCmd query);

    void handleWaitingForResultCmd();
    Duration ordinaryWait() const;
    void startTimer(Duration wait);
    void Timer_StopTimer();
    void handleTimeout();
    void reportLostKeyLocation();

    void DecodeCommandData(const ReceivedFrame& frame);
    void rejectReply(const char* logText);
    void finishQuery(void (Delegate::*method)(const QString&), const QString& result);
    void onEncryptedData(ByteView payload);
    void onBatchResponse(ByteView payload);
    void onGenericReply(const QString& cmdSetID, ByteView payload);
    void onFirmwareVersion(ByteView payload);
    void onKsn(ByteView payload);
    void onBatteryVoltage(ByteView payload);
    void onAcknowledgement(ByteView payload);
    void onAccepted();
    SwiperError refusal(ByteView statusAndDetail) const;
    void onPinKey(ByteView payload);
    void onPinBlock(ByteView payload);
    void onSwipeErrorOrUnexpectedReply(std::uint8_t id);
    void decodeCardDataForDifferentFormatID(ByteView signalResult);
    void deliverCardData(SwiperCardData card);
    void triggerCallback_onDecodeCompleted_C3(const QVariantMap& cardData);

    Weak<Delegate> delegate_;
    ZAdirudSettings settings_;
    State state_ = State::Idle;
    ZAdirud_CmdTempData temp_;
    bool detectDeviceChange_ = false;
    bool isReleasedAudioResource_ = false;
    bool isRunningBlockFunction_ = false;
    bool isJustStoppedAudioBeforeEnterForeground_ = false;
    Timer replyTimer_;
    Timer delayedStop_;
};

}  // namespace vantelo::zezov
