#include "readers/zezov-legacy/swiper/ZAdirudController.h"

#include "platform/core/Shared.h"
#include "platform/devices/AppState.h"
#include "readers/zezov-legacy/swiper/SwiperLog.h"
#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "readers/zezov/IntegratedAPI_Configuration.h"

namespace vantelo::zezov {
namespace {

using enum SwiperCmd;

constexpr Duration kStopDelay = 100ms;

GA_GenericAudioController& transport() {
    return GA_GenericAudioController::sharedController();
}

void restartAudio() {
    transport().forceResetIsStartedAudioPlayerAndRecorder();
    transport().startGA_GenericAudioController();
}

}  // namespace

ZAdirudController& ZAdirudController::sharedController() {
    static Shared<ZAdirudController> controller([] { return new ZAdirudController; });
    return *controller;
}

ZAdirudController::ZAdirudController() {
    initAllObject();
    NotificationCenter::observe(*this, AppState::kDidBecomeActive, [this] { WillEnterForegroundNotification(); });
}

void ZAdirudController::initAllObject() {
    isReleasedAudioResource_ = detectDeviceChange_ = isJustStoppedAudioBeforeEnterForeground_ = false;
    ResetTimerAndResetTempData();
    updateAudioSetting();
}

void ZAdirudController::updateAudioSetting() {
    transport().setDelegate(this);
    transport().setDetectDeviceChange(true);
    transport().setClientCode(kSwiperClient);
    transport().setCmdSetDictForValidation(ZAdirud_FormatProtocol::GetCmdSetDict());
}

void ZAdirudController::setDelegate(ZAdirudControllerDelegate* delegate) {
    if (!delegate)
        transport().setDelegate(nullptr);
    else if (transport().isReleasedAudioResource())
        initAllObject();
    delegate_ = delegate;
}

void ZAdirudController::setSettings(const ZAdirudSettings& settings) {
    settings_ = settings;
    if (!settings.isClientVariant2) return;
    settings_.isAcceptAsciiAsRandomNumberInput = settings_.isEnableTrackLengthDecodeError = true;
    settings_.isEnabledApduCmd = true;
}

void ZAdirudController::releaseAudioResource() {
    if (std::exchange(isReleasedAudioResource_, true)) return;
    transport().stopGA_GenericAudioController();
    transport().setDelegate(nullptr);
    transport().releaseSharedController();
    ResetTimerAndResetTempData();
}

void ZAdirudController::startAudio() {
    transport().startGA_GenericAudioController();
    state_ = State::Idle;
}

void ZAdirudController::stopAudio() {
    state_ = State::Idle;
    transport().stopGA_GenericAudioController();
}

void ZAdirudController::setDetectDeviceChange(bool isOn) {
    detectDeviceChange_ = isOn;
    transport().setDetectDeviceChange(isOn);
}

bool ZAdirudController::isDevicePresent() const {
    return transport().isDevicePresent();
}

QString ZAdirudController::getControllerStateString(State state) {
    static const QStringList kNames = {"Idle", "WaitingForDevice", "Recording", "Decoding"};
    return kNames.value(static_cast<int>(state), "Uncatched State");
}

void ZAdirudController::stopZAdirud() {
    if (state_ != State::Idle) queue(&Delegate::onInterrupted);
    ResetTimerAndResetTempData();
}

void ZAdirudController::performSelector_stopZAdirud() {
    delayedStop_ = RunLoop::current().after(*this, kStopDelay, [this] { stopZAdirud(); });
}

void ZAdirudController::ResetTimerAndResetTempData() {
    Timer_StopTimer();
    temp_ = {};
    state_ = State::Idle;
}

void ZAdirudController::triggerCallback_onError(const SwiperError& error) {
    deliver(&Delegate::onError, error.code, error.message);
}

QString ZAdirudController::getApiBuildNumber() const {
    return IntegratedAPI_Configuration::transportBuildNumber() + u'.' + settings_.build();
}

QMap<QString, QString> ZAdirudController::getIntegratedApiVersion() {
    return IntegratedAPI_Configuration::getIntegratedApiVersion();
}

QMap<QString, QString> ZAdirudController::getIntegratedApiBuildNumber() {
    return IntegratedAPI_Configuration::getIntegratedApiBuildNumber();
}

QStringList ZAdirudController::getUnimplementedCallbackName() {
    qCWarning(swiperLog, "getUnimplementedCallbackName is Deprecated.");
    return {};
}

void ZAdirudController::WillEnterForegroundNotification() {
    if (!delegate_) return;
    isJustStoppedAudioBeforeEnterForeground_ = true;
    restartAudio();
}

bool ZAdirudController::isPassedCheckingBeforeSendCommand(SwiperCmd cmd) {
    if (transport().isReleasedAudioResource()) initAllObject();
    if (!transport().isAllowMicrophoneUsage()) {
        const QString denied = "ERROR_AUDIO_RECORDING_PERMISSION_DENIED";
        settings_.isClientVariant3 ? queue(&Delegate::onError, -2, "ERROR_FAIL_TO_START: " + denied)
                                   : queue(&Delegate::onError, -16, denied);
        return false;
    }
    if (isBlockModeInProgress()) return false;
    if (cmd != SendPINKeyLocation && state_ != State::Idle) {
        queue(&Delegate::onIllegalStateError);
        return false;
    }
    Timer_StopTimer();
    // Only a key location joins the command in flight. Any other inherits nothing, least of all a card.
    if (state_ == State::Idle) temp_ = {};
    temp_.currCmd = &ZAdirud_FormatProtocol::command(cmd);
    updateAudioSetting();
    return true;
}

void ZAdirudController::onAudioStateChange(AudioState state) {
    if (state == AudioState::SignalSent && temp_.currCmd) handleWaitingForResultCmd();
}

void ZAdirudController::handleWaitingForResultCmd() {
    const SwiperCommand& command = *temp_.currCmd;
    // A key location and a key get the ordinary wait as well, though the reader's ways give them none: the check
    // before sending has stopped the PIN entry's own timer, so a lost acknowledgement of a location would leave the
    // entry without an end and no further location could go, and one of a key would leave the core busy for good.
    startTimer(command.wait.value_or(ordinaryWait()));
    if (command.cmd == SendPINKeyLocation) {
        temp_.isWaitingKeyPinAck = true;
        return;
    }
    if (command.cmd == PinEntryMode_Freq) {
        state_ = State::Recording;
        return queue(&Delegate::onWaitingForPinEntry);
    }
    state_ = State::WaitingForDevice;
    const bool isQuiet =
        (settings_.isClientVariant3 && temp_.isSent({GetKsn, GetKsn_2k})) || !temp_.batchResponseResultDict.isEmpty();
    if (!isQuiet) queue(&Delegate::onWaitingForDevice);
    // A tone is never acknowledged.
    if (command.isSwipe() && command.isTone()) {
        state_ = State::Recording;
        queue(&Delegate::onWaitingForCardSwipe);
    }
}

Duration ZAdirudController::ordinaryWait() const {
    return settings_.isClientVariant1 ? 15s : settings_.isClientVariant4 ? 3500ms : 2s;
}

void ZAdirudController::startTimer(Duration wait) {
    Timer_StopTimer();
    replyTimer_ = RunLoop::current().after(*this, wait, [this] { handleTimeout(); });
}

void ZAdirudController::Timer_StopTimer() {
    replyTimer_.cancel();
    delayedStop_.cancel();
}

void ZAdirudController::handleTimeout() {
    if (temp_.isGettingProductInfo || !temp_.currCmd) return ResetTimerAndResetTempData();
    // Read first: a restart that fails resets the core.
    const SwiperCommand& command = *temp_.currCmd;
    const bool isKeyLocationLost = temp_.isWaitingKeyPinAck;
    const bool hasWaitedForCustomer =
        command.cmd == SendPINKeyLocation || (command.isSwipe() && temp_.currReceivedCmdID == kAckCommand);
    Timer_StopTimer();
    restartAudio();
    if (isKeyLocationLost) {
        reportLostKeyLocation();
    } else if (command.cmd == GenericSetMasterKey) {
        deliver(&Delegate::onSetMasterKeyCompleted, false);
    } else if (command.silence && !hasWaitedForCustomer) {
        triggerCallback_onError(*command.silence);
    } else {
        deliver(&Delegate::onTimeout);
    }
}

// The PIN entry goes on and the key can be sent again, but not for ever.
void ZAdirudController::reportLostKeyLocation() {
    const SwiperError& error = *ZAdirud_FormatProtocol::command(SendPINKeyLocation).silence;
    temp_.isWaitingKeyPinAck = false;
    if (state_ != State::Idle) startTimer(kSwipeWait);
    queue(&Delegate::onError, error.code, error.message);
}

void ZAdirudController::onDataReceived(const ReceivedFrame& frame) {
    if (delegate_ && state_ != State::Idle) DecodeCommandData(frame);
}

void ZAdirudController::onDevicePlugged() {
    deliver(&Delegate::onDevicePlugged);
}

void ZAdirudController::onDeviceUnplugged() {
    deliver(&Delegate::onDeviceUnplugged);
}

void ZAdirudController::failToStart(const SwiperError& error) {
    stopAudio();
    triggerCallback_onError(error);
}

void ZAdirudController::onEvent(TransportEvent event) {
    const SwiperError secondStage{-2, "ERROR_FAIL_TO_START: Err_FTS_2"};
    switch (event) {
        case TransportEvent::NoDeviceDetected:
            stopAudio();
            return deliver(&Delegate::onNoDeviceDetected);
        case TransportEvent::InitialisationFailed:
            return failToStart({-2, "ERROR_FAIL_TO_START: Initialization fail"});
        case TransportEvent::FailedToStart:
            qCDebug(swiperLog, "ZAdirudLog_FTS_1");
            return failToStart({-2, "ERROR_FAIL_TO_START: Err_FTS_1"});
        case TransportEvent::FailedToStop:
            qCDebug(swiperLog, "ZAdirudLog_FTS_2");
            return triggerCallback_onError({-1, secondStage.message});
        case TransportEvent::Interrupted:
            qCDebug(swiperLog, "ZAdirudLog_ITP_1");
            return deliver(&Delegate::onInterrupted);
        case TransportEvent::NotRunning:
            return triggerCallback_onError(secondStage);
        case TransportEvent::NotYetStarted:
            return triggerCallback_onError({-2, "ERROR_FAIL_TO_START: Err_FTS_3"});
        case TransportEvent::Stopped:
            if (!std::exchange(isJustStoppedAudioBeforeEnterForeground_, false)) ResetTimerAndResetTempData();
            return;
        case TransportEvent::RouteLost:
            qCDebug(swiperLog, "ZAdirudLog_RPWR_1");
            return;
        case TransportEvent::Unknown:
            return failToStart({-1, "ERROR: Err_UKN_4"});
        case TransportEvent::OtherAudioIsPlaying:
            return failToStart({-17, "ERROR_OTHER_AUDIO_IS_PLAYING"});
        case TransportEvent::CrcError:
            if (temp_.isSent({GetKsn, GetKsn_2k})) return triggerCallback_onError({-3, "ERROR_FAIL_TO_GET_KSN: CRC"});
            return deliver(&Delegate::onDecodeError, SwipeDecodeError::Crc);
        case TransportEvent::LengthError:
        case TransportEvent::InvalidFrame:
            return rejectReply("ZAdirudLog_COM_1");
    }
}

}  // namespace vantelo::zezov
