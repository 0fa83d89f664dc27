#include "readers/zezov-legacy/DezErezo0Controller.h"
#include "readers/zezov-legacy/LegacyLog.h"

namespace vantelo::zezov {
namespace {

constexpr int kLowFrequency = 3000;
constexpr int kHighFrequency = 11025;
// The reader reports the end of its own wait, so the phone's is longer.
constexpr Duration kCardWaitMargin = 10s;
// The sound is started afresh when this many resends are left, in case it is the sound that has failed.
constexpr int kResendsAfterRestart = 2;

}  // namespace

// The gate

bool DezErezo0Controller::isPassedCheckingBeforeSendCommand() {
    if (transport_.isReleasedAudioResource()) {
        reportError(Global::AudioNotYetStarted, "GlobalEmvEnum_ErrorType_AudioNotYetStarted 1");
        return false;
    }
    if (!isAllowMicrophoneUsage()) {
        reportError(Global::AudioRecordingPermissionDenied, "GlobalEmvEnum_ErrorType_AudioRecordingPermissionDenied");
        return false;
    }
    stopTimerInAllThread();
    updateAudioSetting();
    // Neither has a timer any more, and neither must be taken for a part of the new operation.
    temp_.isGettingProductInfo = false;
    temp_.assembly = {};
    return true;
}

// The gate, then the verdict on the operation's input. Either reports why not.
bool DezErezo0Controller::accept(const std::optional<Refusal>& refusal) {
    if (!isPassedCheckingBeforeSendCommand()) return false;
    if (refusal) refuse(*refusal);
    return !refusal;
}

void DezErezo0Controller::submit(Cmd command, Bytes data) {
    if (isPassedCheckingBeforeSendCommand()) send(command, std::move(data));
}

// Playing

void DezErezo0Controller::send(Cmd command, Bytes data) {
    cancelWaitingForCard();
    wipe(temp_.currCmdData);
    temp_.currCmdID = command;
    temp_.currCmdData = std::move(data);
    GenerateCommandUsingTempDataWithIsResendStatus(false);
}

void DezErezo0Controller::GenerateCommandUsingTempDataWithIsResendStatus(bool isResend) {
    temp_.isJustSendAck = false;
    const bool isUrgent = temp_.currCmdID == Cmd::FastNfcExchange && !generatingAck_.isActive();
    const DelayCode delay = isResend ? DelayCode::Resend : isUrgent ? DelayCode::FastNfcExchange : DelayCode::FirstSend;
    if (!isResend) transport_.setOutputFrequency(outputFrequency());
    pendingSend_ = sendAndDecodeThread().after(delayedCalls_, delayOf(delay),
                                               [=, this] { GenerateCommandUsingTempDataWithDelay(isResend); });
}

void DezErezo0Controller::GenerateCommandUsingTempDataWithDelay(bool isResend) {
    if (temp_.currCmdID == Cmd::None) {
        qCInfo(legacyLog) << (isResend ? "DezErezoLog_CMD0_2" : "DezErezoLog_CMD0_1");
        return;
    }
    if (isResend) {
        temp_.isDeviceRequireLowOutputFreq = true;
        transport_.setOutputFrequency(kLowFrequency);
    } else {
        performSelector_stopAudioAfterPressedHome(kBackgroundGrace);
    }
    // A copy, since a fault of the transport resets the record from inside the call.
    Bytes data = temp_.currCmdData;
    transport_.GenerateCommand(byteOf(temp_.currCmdID), isResend, data,
                               isCurrCmdSendByNewCommandFormat() ? kStartUpFormat : 0);
    wipe(data);
}

// A contactless card is in the field only briefly, so its commands always go at the high rate.
int DezErezo0Controller::outputFrequency() const {
    if (isOneOf(temp_.currCmdID, {Cmd::ReadFelica, Cmd::FastNfcExchange})) return kHighFrequency;
    const bool hearsFast = legacy::isFastReader(transport_.receivedFrequency()) && !temp_.isDeviceRequireLowOutputFreq;
    return hearsFast ? kHighFrequency : kLowFrequency;
}

Duration DezErezo0Controller::delayOf(DelayCode code) const {
    return getDelayByReceivedFrequency(transport_.receivedFrequency(), code);
}

void DezErezo0Controller::GenerateAckWithDelay(Cmd reply) {
    sendAndDecodeThread().after(acknowledgements_, delayOf(DelayCode::Ack), [=, this] {
        temp_.isJustSendAck = true;
        transport_.GenerateCommand(kAckCommand, false, Bytes{byteOf(reply), 0x00});
        generatingAck_ = sendAndDecodeThread().after(*this, delayOf(DelayCode::FirstSend), [] {});
    });
}

// Waiting

void DezErezo0Controller::onAudioStateChange(AudioState state) {
    if (state == AudioState::SignalSent) handleWaitingForResultCmd();
}

// An acknowledgement is not answered, and a resend leaves its timer running.
void DezErezo0Controller::handleWaitingForResultCmd() {
    if (std::exchange(temp_.isJustSendAck, false) || temp_.resentCmdCount > 0) return;
    Timer_StartTimerWithMaxResendCount(
        patienceWith(temp_.currCmdID, transport_.getSignalPlayingTime(), temp_.isGettingProductInfo));
    updateControllerState(ControllerState::WaitingForResponse);
}

void DezErezo0Controller::Timer_StartTimerWithMaxResendCount(legacy::Patience patience) {
    temp_.resentCmdCount = 0;
    responseTimer_ = timerThread().every(*this, patience.wait, [=, this] { Timer_CheckAndNotifyTimeout(patience); });
}

void DezErezo0Controller::Timer_CheckAndNotifyTimeout(legacy::Patience patience) {
    if (temp_.resentCmdCount < patience.maxResendCount) {
        if (++temp_.resentCmdCount == patience.maxResendCount - kResendsAfterRestart) restartAudioAfterTimeout();
        return GenerateCommandUsingTempDataWithIsResendStatus(true);
    }
    restartAudioAfterTimeout();
    stopTimerInAllThread();
    handleTimeout();
}

// What waits to be sent is cancelled only by the decoder, which has heard that it is not needed.
void DezErezo0Controller::stopTimerInAllThread() {
    temp_.resentCmdCount = 0;
    responseTimer_.cancel();
    if (!sendAndDecodeThread().isCurrent()) return;
    pendingSend_.cancel();
    onlineResultRepeat_.cancel();
}

void DezErezo0Controller::restartAudioAfterTimeout() {
    transport_.forceResetIsStartedAudioPlayerAndRecorder();
    transport_.startGA_GenericAudioController();
}

void DezErezo0Controller::handleTimeout() {
    if (temp_.currCmdID == Cmd::GetNewDeviceInfo) {
        setCommandFormat(CommandFormat::Old);
        sendCommandAfterCheckedDeviceCommandFormat();
    } else if (std::exchange(temp_.isGettingProductInfo, false)) {
        setIdle();
        report(&Delegate::onDezErezo0DeviceHere, false);
    } else if (temp_.currCmdID == Cmd::CancelCheckCard) {
        ResetTimerAndResetTempData();
        endCancelCheckCard(false);
    } else {
        failCommunication("DeviceNoRespond");
    }
}

void DezErezo0Controller::performSelector_onWaitingForCard() {
    Timer_StartTimerWithMaxResendCount({.wait = std::chrono::seconds(temp_.tempCheckCardTimeout) + kCardWaitMargin});
    report(&Delegate::onCoreWaitingForCard);
}

// A result or a new command that comes at once leaves no wait for a card to announce and to time.
void DezErezo0Controller::cancelWaitingForCard() {
    emitters_[Cmd::Ack].cancel();
}

void DezErezo0Controller::endCancelCheckCard(bool isCancelled) {
    stopTimerInAllThread();
    setIdle();
    temp_.clearPresetAmountData();
    report(&Delegate::onCoreReturnCancelCheckCardResult, isCancelled);
}

}  // namespace vantelo::zezov
