/*
 * Runs the audio link of the transport. Setters store their values in the command builder, and
 * updateClientSetting() pushes them on to the audio and Bluetooth children. A received signal goes
 * from the decoder's end notification over validationLoop() to validateSignalResult(), and the
 * verdict comes back through KvoResultHandler_ValidateSignalResult() to the delegate. Faults,
 * interruptions and plug events of the audio session come in through
 * KvoResultHandler_AudioController(). After a release isReleasedAudioResource_ holds back
 * settings, start and validation until a non-null delegate sets everything up again.
 */
#include "readers/zezov-transport/GA_GenericAudioController.h"

#include "platform/core/Shared.h"
#include "readers/zezov-transport/GA_CommandFormatBuilder.h"
#include "readers/zezov-transport/GA_ValidateSignalResult.h"
#include "readers/zezov-transport/bluetooth/GA_GenericBTv2Controller.h"
#include "readers/zezov-transport/bluetooth/GA_GenericBTv4Controller.h"
#include "readers/zezov-transport/bluetooth/StreamReassembler.h"
#include "readers/zezov-transport/modem/AE1_AudioController.h"
#include "readers/zezov-transport/modem/AE1_AudioPlayerAndRecorder.h"

namespace vantelo::zezov {
namespace {

// A core does not know a reader's firmware before it has answered, so it listens for both rates.
constexpr double kNewFirmwareRate = 7350;
constexpr double kOldFirmwareRate = 4000;

}  // namespace

// The constructor is private, so a lambda inside this member makes the instance. The
// function-local static is initialised once, on the first call, even if several threads get here
// together.
GA_GenericAudioController& GA_GenericAudioController::sharedController() {
    static Shared<GA_GenericAudioController> controller([] { return new GA_GenericAudioController; });
    return *controller;
}

// Members are initialised in the order the header declares them, not in the order of this list.
// The player is handed the generator by dereferencing its pointer, so the generator has to stay
// declared before it. The reassembler's first callback marks a frame as classic Bluetooth data
// only when it was stuffed and a classic device is connected at that moment.
GA_GenericAudioController::GA_GenericAudioController()
    : objCommandFormatBuilder_(std::make_unique<GA_CommandFormatBuilder>()),
      objValidateSignalResult_(std::make_unique<GA_ValidateSignalResult>(
          [this](ValidationState state) { KvoResultHandler_ValidateSignalResult(state); })),
      objAudioController_(
          std::make_unique<AE1_AudioController>([this](AudioEvent event) { KvoResultHandler_AudioController(event); })),
      objAudioCommandGenerator_(std::make_unique<AE1_CommandGenerator>()),
      objAudioPlayerAndRecorder_(std::make_unique<AE1_AudioPlayerAndRecorder>(*objAudioCommandGenerator_)),
      reassembler_(std::make_unique<StreamReassembler>(
          [this](ByteView frame, bool isStuffed) { validateSignalResult(frame, isStuffed && isBTv2DeviceConnected()); },
          [this](int code) { tell(&Delegate::onBTv4Error, code); })) {
    initAllObject();
}

// Defined here because the header only forward declares the children, and unique_ptr needs their
// complete types to delete them.
GA_GenericAudioController::~GA_GenericAudioController() = default;

QString GA_GenericAudioController::getAudioEngineVersion() {
    return AE1_AudioController::kAudioEngineVersion;
}

QString GA_GenericAudioController::getAudioDecoderVersion() {
    return AE1_ManchesterRealTimeDecoder::kVersionText;
}

QString GA_GenericAudioController::getGA_GenericAudioControllerVersion() {
    return "243.A1B0B0";
}

RunLoop& GA_GenericAudioController::cmdValidateThread() {
    return RunLoop::named("cmdValidateThread");
}

// Serves both the constructor and the return from a release. The builder and the generator are
// reset by assignment, not replaced, so the reference the player was given stays valid. The client
// code and the settings fall back to their defaults, so an owner has to set them again after it
// brings a released transport back.
void GA_GenericAudioController::initAllObject() {
    isReleasedAudioResource_ = isEnableCommandHistory_ = detectDeviceChange_ = false;
    objClientCode_ = kNoClient;
    TriggerCallback_AudioStateChange(AudioState::Idle);
    *objCommandFormatBuilder_ = {};
    *objAudioCommandGenerator_ = {};
    objAudioController_->setupAudioSession();
    objAudioController_->setupAudioVolume(objCommandFormatBuilder_->audioVolume);

    // Observed only now: a fault of the first set-up shows again, and is reported, when the link is started.
    isObservingAudioController_ = true;
    // The handlers only post, so the decoder is not held up by the delegate. The loop is picked at
    // each notification, so a changed client code takes effect without observing again.
    NotificationCenter::observe(attachment_, AE1_DecoderController::kSignalStart, [this] {
        validationLoop().post(attachment_, [this] { TriggerCallback_AudioStateChange(AudioState::SignalStart); });
    });
    NotificationCenter::observe(attachment_, AE1_DecoderController::kSignalEnd, [this] {
        validationLoop().post(attachment_, [this] { performInMainThread_SignalEnd(); });
    });
}

// A second call finds the flag set by releaseAudioResource() and does nothing.
void GA_GenericAudioController::releaseSharedController() {
    if (isReleasedAudioResource_) return;
    releaseAudioResource();
    releaseBTv2Resource();
    releaseBTv4Resource();
}

// The order matters. The link is stopped while the transport still counts as in use, so the
// delegate hears of the change to Idle. Observation ends before the audio controller is released,
// so events raised by that release are not reported. The owners are renewed before the children
// are reset, so a queued answer does not reach a validator that was just emptied.
void GA_GenericAudioController::releaseAudioResource() {
    stopPlayerAndRecorderAndReset();
    isReleasedAudioResource_ = true;
    isObservingAudioController_ = false;
    attachment_.renew();
    delayedCalls_.renew();
    objAudioController_->release();
    objAudioPlayerAndRecorder_->resetDecoders();
    objValidateSignalResult_->reset();
    reassembler_->clear();
    wipeDebugHexString_SendByte();
    commandHistory_.clear();
    wipe(receivedAudioData_);
}

// The delegate is stored before the set-up, so it can be told of what happens there. A null
// delegate neither stops nor releases anything; tell() then drops the callbacks.
void GA_GenericAudioController::setDelegate(GA_GenericAudioControllerDelegate* delegate) {
    delegate_ = delegate;
    if (delegate && isReleasedAudioResource_) initAllObject();
}

// setDefaultSettingByClientCode() takes no argument, so the code has to be in the builder before
// the call.
void GA_GenericAudioController::setClientCode(int code) {
    objClientCode_ = objCommandFormatBuilder_->clientCode = code;
    objCommandFormatBuilder_->setDefaultSettingByClientCode();
    updateClientSetting();
}

// Skips the defaults of the client code. Settings without a parameter here, such as
// subProtocolVersion, isHideSystemVolumePopup and isEnableCommandHistory, keep the value they had.
void GA_GenericAudioController::setClientCode(int code, double inputFrequency, double outputFrequency,
                                              double outputVolume, int audioCallbackCode, bool isEnableAudio,
                                              bool isEnableBTv2, bool isEnableBTv4) {
    GA_CommandFormatBuilder& builder = *objCommandFormatBuilder_;
    objClientCode_ = builder.clientCode = code;
    builder.inputFrequency = inputFrequency;
    builder.outputFrequency = outputFrequency;
    builder.audioVolume = outputVolume;
    builder.audioCallbackCode = audioCallbackCode;
    builder.isEnableAudio = isEnableAudio;
    builder.isEnableBTv2 = isEnableBTv2;
    builder.isEnableBTv4 = isEnableBTv4;
    updateClientSetting();
}

// Needs no updateClientSetting(), since the version is read from the builder when an answer is
// validated or reassembled.
void GA_GenericAudioController::setSubProtocol(int version) {
    objCommandFormatBuilder_->subProtocolVersion = version;
}

// Has no effect on decoding for the three client codes that listen at two fixed rates. With
// kLegacyClient, for instance, a value of 5000 is stored, but the recorder is still set to 7350
// and 4000.
void GA_GenericAudioController::setInputFrequency(int hertz) {
    objCommandFormatBuilder_->inputFrequency = hertz;
    updateClientSetting();
}

void GA_GenericAudioController::setOutputFrequency(int hertz) {
    objCommandFormatBuilder_->outputFrequency = hertz;
    updateClientSetting();
}

void GA_GenericAudioController::setOutputVolume(double volume) {
    objCommandFormatBuilder_->audioVolume = volume;
    updateClientSetting();
}

void GA_GenericAudioController::setCmdSetDictForValidation(CmdSetDict commands) {
    objValidateSignalResult_->cmdSetDict = std::move(commands);
}

// While the transport is released only the flag is kept, and initAllObject() clears it, so this
// has to be called again after a new delegate.
void GA_GenericAudioController::setDetectDeviceChange(bool isOn) {
    detectDeviceChange_ = isOn;
    if (!isReleasedAudioResource_) objAudioController_->setDetectDeviceChange(isOn);
}

// Runs after the setters, before a start and before a Bluetooth scan, so it has to bear being
// repeated. Values set while the transport is released stay in the builder only, and
// initAllObject() then overwrites them with the defaults.
void GA_GenericAudioController::updateClientSetting() {
    if (isReleasedAudioResource_) return;
    const ClientSettings& settings = *objCommandFormatBuilder_;
    if (settings.isEnableAudio) {
        objAudioCommandGenerator_->audioCallbackCode = settings.audioCallbackCode;
        objAudioCommandGenerator_->cmdOutputFrequency = settings.outputFrequency;
        objAudioController_->setupAudioVolume(settings.audioVolume);
        if (settings.isHideSystemVolumePopup) objAudioController_->hideSystemVolumePopup();
        // Only these two client codes find the end of an answer by its length; the others wait for
        // silence.
        const bool endsByLength = objClientCode_ == kC03Client || objClientCode_ == kNoClient;
        objAudioPlayerAndRecorder_->setDecodeMethod(endsByLength ? EndDetect::ByLength : EndDetect::BySilence);
        if (objClientCode_ == kLegacyClient || objClientCode_ == kIntegratedClient ||
            objClientCode_ == kStuffedC05Client)
            objAudioPlayerAndRecorder_->SetDataRate(kNewFirmwareRate, kOldFirmwareRate);
        else
            objAudioPlayerAndRecorder_->SetDataRate(settings.inputFrequency);
    }
    isEnableCommandHistory_ = settings.isEnableCommandHistory;
    // A link that is not enabled is left as it is, so its controller keeps the delegate and client
    // code it got earlier.
    if (settings.isEnableBTv2) {
        GA_GenericBTv2Controller::sharedInstance().delegate = this;
        GA_GenericBTv2Controller::sharedInstance().objClientCode = objClientCode_;
    }
    if (settings.isEnableBTv4) {
        GA_GenericBTv4Controller::sharedInstance().delegate = this;
        GA_GenericBTv4Controller::sharedInstance().setObjClientCode(objClientCode_);
    }
}

// Returns true for a link that already runs, after pushing the settings and activating the session
// again. The commands can rely on the player only after a true result.
bool GA_GenericAudioController::startGA_GenericAudioController() {
    if (isReleasedAudioResource_) return false;
    updateClientSetting();
    if (!objAudioController_->activateAudioSession()) return false;
    if (isStartedAudioPlayerAndRecorder_) return true;

    objAudioController_->setupAudioSession();
    // Setting up the session can report an event, and the delegate may release the transport from
    // inside it, so the flag is tested a second time.
    if (isReleasedAudioResource_) return false;
    if (!objAudioPlayerAndRecorder_->startPlayerAndRecorder()) {
        TriggerCallback_AudioError(TransportEvent::FailedToStart);
        return false;
    }
    // Has to be set before the state change, which records Idle instead of Running while this flag
    // is false.
    isStartedAudioPlayerAndRecorder_ = true;
    TriggerCallback_AudioStateChange(AudioState::Running);
    objAudioController_->setupAudioVolume(objCommandFormatBuilder_->audioVolume);
    return true;
}

// Stopped is sent even when the link was not running, while the change to Idle is reported only if
// there was one.
void GA_GenericAudioController::stopGA_GenericAudioController() {
    stopPlayerAndRecorderAndReset();
    TriggerCallback_AudioError(TransportEvent::Stopped);
}

// The delegate hears Idle at most once per stop. With a running link, the clearing step quietly
// sets the state to Running, the flag then falls, and the last line reports the change from
// Running to Idle. With a link that was not started, the clearing step already records Idle, so
// the last line finds no change and stays silent.
void GA_GenericAudioController::stopPlayerAndRecorderAndReset() {
    clearChildControllerTempData();
    objAudioCommandGenerator_->GenerateTone_PlayZero();
    objAudioPlayerAndRecorder_->stopPlayerAndRecorderAndReset();
    objAudioController_->stopPollingUpdateAudioVolume();
    objAudioController_->deactivateAudioSession();
    isStartedAudioPlayerAndRecorder_ = false;
    TriggerCallback_AudioStateChange(AudioState::Idle);
}

bool GA_GenericAudioController::isDevicePresent() {
    return !isReleasedAudioResource_ && objAudioController_->isDevicePresent();
}

// Asks the audio controller even after a release, unlike its two neighbours, which then answer
// false.
bool GA_GenericAudioController::isAllowMicrophoneUsage() const {
    return objAudioController_->isAllowMicrophoneUsage();
}

bool GA_GenericAudioController::IsOtherAudioIsPlaying() const {
    return !isReleasedAudioResource_ && objAudioController_->IsOtherAudioIsPlaying();
}

QString GA_GenericAudioController::getDebugHexString_SendByte() const {
    return objCommandFormatBuilder_->Debug_SendHexString;
}

QString GA_GenericAudioController::getDebugHexString_ReceivedByte() const {
    return objValidateSignalResult_->Debug_ReceivedHexString;
}

void GA_GenericAudioController::wipeDebugHexString_SendByte() {
    wipe(objCommandFormatBuilder_->Debug_SendHexString);
}

// Decides on which loop the delegate gets audio answers: kLegacyClient is served on
// cmdValidateThread, all others on the main loop.
RunLoop& GA_GenericAudioController::validationLoop() const {
    return objClientCode_ == kLegacyClient ? cmdValidateThread() : RunLoop::main();
}

// Runs on validationLoop(), so for kLegacyClient it is not on the main thread. The frequency is
// stored before the validation, so the delegate can already read receivedFrequency() while it
// handles the answer.
void GA_GenericAudioController::performInMainThread_SignalEnd() {
    TriggerCallback_AudioStateChange(AudioState::SignalEnd);
    const Bytes answer = objAudioPlayerAndRecorder_->getSignalResult();
    receivedFrequency_ = objAudioPlayerAndRecorder_->getSignalFrequency();
    validateSignalResult(answer);
}

void GA_GenericAudioController::validateSignalResult(ByteView byteResult, bool isBTv2Data) {
    if (isReleasedAudioResource_) return;
    // The validator works on a local copy, because a delegate that releases the transport from its
    // callback wipes receivedAudioData_ while this call is still under way.
    const Bytes bytes = receivedAudioData_ = toBytes(byteResult);
    objValidateSignalResult_->validateSignalResult(objClientCode_, bytes, objCommandFormatBuilder_->subProtocolVersion,
                                                   isBTv2Data);
}

// The answer enters the history before the verdict is looked at, so rejected frames are listed
// too. A failed check ends in one event, and any state without a case of its own counts as
// InvalidFrame. Only the failures clear the validator here.
void GA_GenericAudioController::KvoResultHandler_ValidateSignalResult(ValidationState state) {
    const GA_ValidateSignalResult& validator = *objValidateSignalResult_;
    remember({.cCmdID = validator.frame.cCmdID, .isReceived = true});
    // The delegate gets copies, since what it does in turn may clear the validator's results.
    if (state == ValidationState::Valid) return tell(&Delegate::onDataReceived, ReceivedFrame(validator.frame));
    if (state == ValidationState::Channel)
        return tell(&Delegate::onChannelDataReceived, ChannelResult(validator.channelResult));
    tell(&Delegate::onEvent, state == ValidationState::CrcError      ? TransportEvent::CrcError
                             : state == ValidationState::LengthError ? TransportEvent::LengthError
                                                                     : TransportEvent::InvalidFrame);
    clearChildControllerTempData();
}

void GA_GenericAudioController::KvoResultHandler_AudioController(AudioEvent event) {
    if (!isObservingAudioController_) return;
    switch (event) {
        case AudioEvent::SetUpFailed:
            return TriggerCallback_AudioError(TransportEvent::InitialisationFailed);
        case AudioEvent::ActivationFailed:
            return TriggerCallback_AudioError(TransportEvent::FailedToStart);
        case AudioEvent::DeactivationFailed:
            return TriggerCallback_AudioError(TransportEvent::FailedToStop);
        case AudioEvent::OtherAudioIsPlaying:
            return TriggerCallback_AudioError(TransportEvent::OtherAudioIsPlaying);
        // The delegate hears Interrupted first and the change to Idle after it.
        case AudioEvent::InterruptionBegan:
            TriggerCallback_AudioError(TransportEvent::Interrupted);
            return stopPlayerAndRecorderAndReset();
        // The end of an interruption does not restart the link; it stays stopped until the next
        // start.
        case AudioEvent::InterruptionEnded:
            return stopPlayerAndRecorderAndReset();
        case AudioEvent::RouteLost:
            TriggerCallback_AudioError(TransportEvent::RouteLost);
            // The delegate has just been told and may have released the transport, so the flag is
            // tested before the session is set up again.
            if (!isReleasedAudioResource_) objAudioController_->setupAudioSession();
            return;
        case AudioEvent::PluggedByRouteChange:
        case AudioEvent::Plugged:
            return TriggerCallback_DeviceDetection(true);
        case AudioEvent::UnpluggedByRouteChange:
        case AudioEvent::Unplugged:
            objAudioCommandGenerator_->GenerateTone_PlayZero();
            return TriggerCallback_DeviceDetection(false);
        case AudioEvent::InterruptionDeactivated:
            return;
    }
}

// Running is recorded without a callback, and becomes Idle if the player is not started. Other
// states are reported on a change only, except SignalSent: two sends in a row give two reports.
// The delegate is told before audioState_ changes, so audioState() still gives the previous state
// inside the callback.
void GA_GenericAudioController::TriggerCallback_AudioStateChange(AudioState state) {
    if (state == AudioState::Running) {
        audioState_ = isStartedAudioPlayerAndRecorder_ ? AudioState::Running : AudioState::Idle;
        return;
    }
    if (state != audioState_ || state == AudioState::SignalSent) tell(&Delegate::onAudioStateChange, state);
    audioState_ = state;
}

// Clears before it tells, so a command the delegate sends from the callback does not lose its
// delayed calls.
void GA_GenericAudioController::TriggerCallback_AudioError(TransportEvent event) {
    clearChildControllerTempData();
    tell(&Delegate::onEvent, event);
}

// Plugging in only cancels delayed calls, while unplugging also drops the validator's temporary
// result. Both happen even with detection off; the switch only governs whether the delegate is
// told.
void GA_GenericAudioController::TriggerCallback_DeviceDetection(bool isPlugged) {
    isPlugged ? cancelAllCallbackSelector() : clearChildControllerTempData();
    if (detectDeviceChange_) tell(isPlugged ? &Delegate::onDevicePlugged : &Delegate::onDeviceUnplugged);
}

void GA_GenericAudioController::clearChildControllerTempData() {
    cancelAllCallbackSelector();
    objValidateSignalResult_->clearTempResult();
    TriggerCallback_AudioStateChange(AudioState::Running);
}

// The delayed calls include the pieces that sendBTv2Data() has queued, so an audio event or a
// rejected answer handled on the same loop also drops the unsent rest of a classic frame.
void GA_GenericAudioController::cancelAllCallbackSelector() {
    RunLoop::current().cancelDelayed(delayedCalls_);
}

// The history has no upper size; while enabled it grows until it is cleared, replaced or released.
void GA_GenericAudioController::remember(const CommandHistoryEntry& entry) {
    if (isEnableCommandHistory_) commandHistory_.push_back(entry);
}

}  // namespace vantelo::zezov
