#include "readers/zezov-legacy/DezErezo0Controller.h"

#include "platform/core/Shared.h"
#include "platform/devices/AppState.h"
#include "platform/devices/Devices.h"
#include "readers/zezov-legacy/LegacyLog.h"
#include "readers/zezov/EmvDeviceController.h"

namespace vantelo::zezov {
namespace {

using enum ControllerState;
using legacy::Cmd;

constexpr Duration kIdleBackgroundGrace = 100ms;
constexpr Duration kBackgroundGraceAfterResult = 1s;

enum Recovery {
    kNone = 0,
    kReset = 1,
    kStopAudio = 2,
    // In the background the phone refuses sound as a matter of course.
    kOnlyInFront = 4,
};

struct TransportFault {
    TransportEvent event;
    int recovery;
    Global error = Global::Missing;
    const char* message = nullptr;
    const char* logLine = nullptr;
};

// A damaged frame stops nothing: it is sent again, or a timer runs out.
constexpr TransportFault kTransportFaults[] = {
    {TransportEvent::NoDeviceDetected, kReset},
    {TransportEvent::InitialisationFailed, kReset | kStopAudio, Global::AudioFailToStart,
     "GlobalEmvEnum_ErrorType_AudioFailToStart: Initialization fail"},
    {TransportEvent::FailedToStart, kReset | kStopAudio | kOnlyInFront, Global::AudioFailToStart,
     "GlobalEmvEnum_ErrorType_AudioFailToStart: Err_FTS_1"},
    {TransportEvent::FailedToStop, kReset | kOnlyInFront, Global::Unknown, "ERROR: Failed to stop audio session."},
    {TransportEvent::Interrupted, kReset},
    {TransportEvent::NotRunning, kReset, Global::AudioNotYetStarted,
     "GlobalEmvEnum_ErrorType_AudioNotYetStarted: Err_FTS_2"},
    {TransportEvent::NotYetStarted, kReset, Global::AudioNotYetStarted,
     "GlobalEmvEnum_ErrorType_AudioNotYetStarted: Err_FTS_3"},
    {TransportEvent::Stopped, kReset},
    {.event = TransportEvent::RouteLost, .logLine = "DezErezoLog_RPWR_1"},
    {TransportEvent::Unknown, kReset | kStopAudio, Global::Unknown, "GlobalEmvEnum_ErrorType_Unknown: Err_UKN_4"},
    {TransportEvent::OtherAudioIsPlaying, kReset | kStopAudio, Global::OtherAudioIsPlaying,
     "GlobalEmvEnum_ErrorType_AudioFailToStart_OtherAudioIsPlaying"},
    {.event = TransportEvent::CrcError, .logLine = "DezErezoLog_CRC"},
    {.event = TransportEvent::LengthError, .logLine = "DezErezoLog_DLNM_2"},
    {.event = TransportEvent::InvalidFrame, .logLine = "DezErezoLog_IVF"},
};

bool isInBackground() {
    return devices().appState && devices().appState->isInBackground();
}

// Whether a stop in the background would cut off a dialogue with a card.
bool isTriggerBackgroundTimeoutError(const CommandHistoryEntry& frame) {
    return isOneOf(static_cast<Cmd>(frame.cCmdID),
                   {Cmd::GetEmvCardData, Cmd::EmvCardData, Cmd::NfcExchange, Cmd::NfcData, Cmd::SendApdu,
                    Cmd::ApduResponse, Cmd::StartEmv, Cmd::StartEmvWithData});
}

bool endsWithCardWait(const std::vector<CommandHistoryEntry>& history) {
    return history.size() >= 2 && history.end()[-2].cCmdID == byteOf(Cmd::CheckCard) &&
           history.back().cCmdID == byteOf(Cmd::Ack);
}

}  // namespace

DezErezo0Controller& DezErezo0Controller::sharedController() {
    static Shared<DezErezo0Controller> core([] { return new DezErezo0Controller; });
    return *core;
}

void DezErezo0Controller::joinIntegratedCore() {
    EmvDeviceController::sharedController().setLegacyCore(&sharedController());
}

DezErezo0Controller::DezErezo0Controller() {
    initAllObject();
}

RunLoop& DezErezo0Controller::timerThread() {
    return RunLoop::named("DezErezo0.timerThread");
}

RunLoop& DezErezo0Controller::sendAndDecodeThread() {
    return RunLoop::named("DezErezo0.sendAndDecodeThread");
}

// Attachment

void DezErezo0Controller::initAllObject() {
    detectDeviceChange = true;
    isReleasedAudioResource_ = false;
    NotificationCenter::observe(*this, AppState::kDidEnterBackground, [this] { WillResignActiveNotification(); });
    NotificationCenter::observe(*this, AppState::kDidBecomeActive, [this] { backgroundStop_.cancel(); });
    updateAudioSetting();
}

void DezErezo0Controller::updateAudioSetting() {
    updateControllerDelegateSetting();
    transport_.setDetectDeviceChange(true);
}

void DezErezo0Controller::updateControllerDelegateSetting() {
    transport_.setDelegate(this);
    transport_.setClientCode(kLegacyClient);
    transport_.setCmdSetDictForValidation(DezErezo0_FormatProtocol::GetCmdSetDict());
}

void DezErezo0Controller::setDelegate(DezErezo0ControllerDelegate* delegate) {
    delegate_ = delegate;
    if (!delegate)
        transport_.setDelegate(nullptr);
    else if (transport_.isReleasedAudioResource())
        initAllObject();
}

bool DezErezo0Controller::startAudio() {
    if (isReleasedAudioResource_) initAllObject();
    const bool isStarted = transport_.startGA_GenericAudioController();
    updateControllerState(isStarted ? std::max(state_, Idle) : CommLinkUninitialized);
    return isStarted;
}

// While this core has the transport, the transport's answer to the stop sets it idle again.
void DezErezo0Controller::stopAudio() {
    updateControllerState(CommLinkUninitialized);
    transport_.stopGA_GenericAudioController();
}

void DezErezo0Controller::releaseAudioResource() {
    if (std::exchange(isReleasedAudioResource_, true)) return;
    NotificationCenter::stopObserving(*this, AppState::kDidEnterBackground);
    NotificationCenter::stopObserving(*this, AppState::kDidBecomeActive);
    cancelAllCallbackSelector();
    transport_.stopGA_GenericAudioController();
    updateControllerState(CommLinkUninitialized);
}

void DezErezo0Controller::releaseDezErezo0Controller() {
    stopAudio();
    releaseAudioResource();
}

QString DezErezo0Controller::getControllerStateString(ControllerState state) {
    static const QStringList names = {"AudioStopped", "Idle", "WaitingForResponse"};
    return names.value(static_cast<int>(state), "Uncatched State");
}

// Resets

void DezErezo0Controller::ResetTimerAndResetTempData() {
    cancelAllCallbackSelector();
    ResetTimerAndResetTempData_WithoutCancelPerformSelector();
    setIdle();
}

void DezErezo0Controller::ResetTimerAndResetTempData_WithoutCancelPerformSelector() {
    stopTimerInAllThread();
    temp_.clearCmdTempData();
    transport_.clearCommandHistory();
    if (state_ != CommLinkUninitialized) setIdle();
}

void DezErezo0Controller::cancelAllCallbackSelector() {
    RunLoop::current().cancelDelayed(delayedCalls_);
    for (auto& [reply, emitter] : emitters_) emitter.cancel();
}

void DezErezo0Controller::forgetReader() {
    delayedCalls_.renew();
    acknowledgements_.renew();
    cancelAllCallbackSelector();
    ResetTimerAndResetTempData_WithoutCancelPerformSelector();
    temp_.clearPresetAmountData();
}

void DezErezo0Controller::resetDezErezo0Controller() {
    ResetTimerAndResetTempData();
    temp_.clearPresetAmountData();
    EmvDeviceController::sharedController().resetEmvDeviceController();
}

// Reports

// A reply that comes again before its event has left takes that event's place.
void DezErezo0Controller::emitLater(Cmd reply, Duration delay, Work emitter) {
    emitters_[reply] = sendAndDecodeThread().after(*this, delay, std::move(emitter));
}

void DezErezo0Controller::reportError(Global type, const QString& message) {
    report(&Delegate::onCoreError, type, message);
}

void DezErezo0Controller::refuse(const Refusal& refusal) {
    if (refusal.setsIdle) setIdle();
    reportError(refusal.type, refusal.message);
}

void DezErezo0Controller::fail(Global type, const QString& message) {
    ResetTimerAndResetTempData();
    reportError(type, message);
}

void DezErezo0Controller::failCommunication(const QString& detail) {
    fail(Global::CommError, "GlobalEmvEnum_ErrorType_CommError - " + detail);
}

void DezErezo0Controller::failLength(const QString& mark) {
    failCommunication("DataLengthNotMatch " + mark);
}

// The transport's events

void DezErezo0Controller::onEvent(TransportEvent event) {
    const auto* fault = std::ranges::find(kTransportFaults, event, &TransportFault::event);
    if (fault == std::end(kTransportFaults) || (fault->recovery & kOnlyInFront && isInBackground())) return;

    if (fault->logLine) qCInfo(legacyLog) << fault->logLine;
    if (fault->recovery & kReset) ResetTimerAndResetTempData();
    if (fault->recovery & kStopAudio) stopAudio();
    if (fault->message) reportError(fault->error, fault->message);
    if (event == TransportEvent::NoDeviceDetected) report(&Delegate::onCoreNoDeviceDetected);
    if (event == TransportEvent::Interrupted) report(&Delegate::onCoreInterrupted);
}

void DezErezo0Controller::onDeviceChange(void (CoreEventSink::*event)()) {
    handleResetUnifiedDeviceInfoDict_Audio();
    ResetTimerAndResetTempData();
    temp_.clearPresetAmountData();
    if (detectDeviceChange) report(event);
}

// Another reader may come in: what this core has learnt of the last one no longer holds.
void DezErezo0Controller::handleResetUnifiedDeviceInfoDict_Audio() {
    if (temp_.productName == DezErezo0_CmdTempData::kProductName) temp_.clearunifiedDeviceInfoDict();
}

// The background

// Once the integrated core has the reader again, so has it the say on when the sound stops.
void DezErezo0Controller::WillResignActiveNotification() {
    if (!delegate_ || EmvDeviceController::sharedController().getApiCoreFormat() != CoreFormat::Legacy) return;
    const auto& history = transport_.commandHistory();
    qCInfo(legacyLog) << (history.empty()              ? "DezErezoLog_HomeBtn_0"
                          : hasCardDialogueInHistory() ? "DezErezoLog_HomeBtn_1"
                          : endsWithCardWait(history)  ? "DezErezoLog_HomeBtn_2"
                                                       : "DezErezoLog_HomeBtn_3");
    performSelector_stopAudioAfterPressedHome(history.empty() ? kIdleBackgroundGrace : kBackgroundGrace);
}

void DezErezo0Controller::performSelector_stopAudioAfterPressedHome(Duration delay) {
    backgroundStop_ = RunLoop::main().after(delayedCalls_, delay, [this] { stopAudioAfterPressedHome(); });
}

void DezErezo0Controller::stopAudioAfterPressedHome() {
    if (!isInBackground() || !delegate_) return;
    const bool cutsOffDialogue = hasCardDialogueInHistory();
    resetDezErezo0Controller();
    stopAudio();
    qCInfo(legacyLog) << "DezErezoLog_HomeBtn_ST_0";
    if (cutsOffDialogue) reportError(Global::AudioBackgroundTimeout, "GlobalEmvEnum_ErrorType_AudioBackgroundTimeout");
}

// An operation has ended, so an application in the background needs the sound no longer.
void DezErezo0Controller::stopAudioSoonInBackground() {
    sendAndDecodeThread().after(delayedCalls_, kBackgroundGraceAfterResult,
                                [this] { stopAudioAfterPressedHome_WithoutBackgroundError(); });
}

void DezErezo0Controller::stopAudioAfterPressedHome_WithoutBackgroundError() {
    if (!isInBackground()) return;
    qCInfo(legacyLog) << "DezErezoLog_HomeBtn_ST_1";
    resetDezErezo0Controller();
    stopAudio();
}

bool DezErezo0Controller::hasCardDialogueInHistory() const {
    return std::ranges::any_of(transport_.commandHistory(), isTriggerBackgroundTimeoutError);
}

}  // namespace vantelo::zezov
