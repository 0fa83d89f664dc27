#include "readers/zezov-transport/modem/AE1_AudioController.h"

#include <QScopedValueRollback>
#include <cmath>

#include "platform/devices/AppState.h"
#include "platform/devices/AudioJack.h"
#include "platform/devices/Devices.h"
#include "readers/zezov-transport/TransportLog.h"

namespace vantelo::zezov {
namespace {

constexpr Duration kDevicePollInterval = 100ms;
constexpr Duration kVolumePollInterval = 200ms;
// A reader that stays "headphones" for so many reads was misjudged by the system when it was plugged in.
constexpr int kMostHeadphoneReads = 9;

AudioJack& jack() {
    return *devices().audioJack;
}

}  // namespace

AE1_AudioController::AE1_AudioController(std::function<void(AudioEvent)> onAudioEvent)
    : onAudioEvent_(std::move(onAudioEvent)) {}

// The session is prepared once, and again only after a fault of the route or a recovery has asked for it. A step
// that fails is told and ends the set-up.
void AE1_AudioController::setupAudioSession() {
    if (!sessionInitialised_) {
        if (const int status = jack().prepareSession(); status != 0) {
            qCWarning(transportLog, "AELog_Audio_ASI");
            qCWarning(transportLog, "ERROR INITIALIZING AUDIO SESSION! %d", status);
            return onAudioEvent_(AudioEvent::SetUpFailed);
        }
        sessionInitialised_ = true;
    }
    jack().setCategory(AudioCategory::PlayAndRecord);
    NotificationCenter::observe(*this, AudioJack::kInterruption, [this](bool hasBegun) { onInterruption(hasBegun); });
    CheckAudioRouteType();
    // The input is read from the route, which tells no status when it cannot be read.
    if (!jack().route()) {
        noAudioInput_ = true;
        qCWarning(transportLog, "ERROR GETTING INPUT AVAILABILITY!");
        return onAudioEvent_(AudioEvent::SetUpFailed);
    }
    if (!CheckAudioInputAvailable()) qCDebug(transportLog, "AudioRecorder - init - No Input Available");
    if (isDevicePresent()) isDevicePlugged_ = true;
}

bool AE1_AudioController::activateAudioSession() {
    if (jack().setSessionActive(true)) return true;
    onAudioEvent_(IsOtherAudioIsPlaying() ? AudioEvent::OtherAudioIsPlaying : AudioEvent::ActivationFailed);
    return false;
}

bool AE1_AudioController::deactivateAudioSession() {
    if (jack().setSessionActive(false)) return true;
    onAudioEvent_(AudioEvent::DeactivationFailed);
    return false;
}

void AE1_AudioController::release() {
    renew();
    detectDeviceChange_ = isDevicePlugged_ = isAudioBeingInterrupted_ = false;
    wrongRouteCount_Headphone_ = 0;
    deactivateAudioSession();
}

void AE1_AudioController::onInterruption(bool hasBegun) {
    isAudioBeingInterrupted_ = hasBegun;
    if (hasBegun) {
        onAudioEvent_(AudioEvent::InterruptionBegan);
        stopPollingUpdateAudioVolume();
        deactivateAudioSession();
        onAudioEvent_(AudioEvent::InterruptionDeactivated);
    } else {
        activateAudioSession();
        onAudioEvent_(AudioEvent::InterruptionEnded);
        startPollingDetectDevice();
    }
}

bool AE1_AudioController::isDevicePresent() {
    const std::optional<AudioRoute> route = jack().route();
    wrongRouteCount_Headphone_ = route == AudioRoute::Headphones ? wrongRouteCount_Headphone_ + 1 : 0;
    if (!route || wrongRouteCount_Headphone_ == kMostHeadphoneReads) {
        if (!route) qCDebug(transportLog, "Err_AR1");
        reportRouteLost();
    }
    return route == AudioRoute::HeadsetWithMicrophone;
}

void AE1_AudioController::reportRouteLost() {
    wrongRouteCount_Headphone_ = 0;
    // The observer sets the session up again, which reads the route again.
    if (isReportingRouteLost_) return;
    const QScopedValueRollback reporting(isReportingRouteLost_, true);
    onAudioEvent_(AudioEvent::RouteLost);
    sessionInitialised_ = false;
    stopPollingDetectDevice();
    startPollingDetectDevice();
}

bool AE1_AudioController::IsHeadSetPluggedIn() const {
    const bool hasInput = CheckAudioInputAvailable();
    return CheckAudioRouteType() == RouteType::HeadsetInOut && hasInput;
}

// The jack's input is the headset's microphone, so the route tells whether there is one.
bool AE1_AudioController::CheckAudioInputAvailable() const {
    noAudioInput_ = jack().route() != AudioRoute::HeadsetWithMicrophone;
    return !noAudioInput_;
}

RouteType AE1_AudioController::CheckAudioRouteType() const {
    const std::optional<AudioRoute> route = jack().route();
    routeType_ = route == AudioRoute::HeadsetWithMicrophone ? RouteType::HeadsetInOut
                 : route == AudioRoute::Speaker             ? RouteType::Speaker
                                                            : RouteType::None;
    return routeType_;
}

void AE1_AudioController::setDetectDeviceChange(bool isOn) {
    detectDeviceChange_ = isOn;
    isDevicePlugged_ = isDevicePresent();
    isOn ? startPollingDetectDevice() : stopPollingDetectDevice();
}

void AE1_AudioController::startPollingDetectDevice() {
    if (!detectDeviceChange_) return;
    devicePoll_ = RunLoop::current().after(*this, kDevicePollInterval, [this] { pollingDetectDevice(); });
}

void AE1_AudioController::pollingDetectDevice() {
    const bool isPresent = isDevicePresent();
    if (isPresent != std::exchange(isDevicePlugged_, isPresent))
        onAudioEvent_(isPresent ? AudioEvent::Plugged : AudioEvent::Unplugged);
    startPollingDetectDevice();
}

void AE1_AudioController::announcePluggedByRouteChange() {
    if (!std::exchange(isDevicePlugged_, true)) onAudioEvent_(AudioEvent::PluggedByRouteChange);
    startPollingDetectDevice();
}

void AE1_AudioController::announceUnpluggedByRouteChange() {
    if (std::exchange(isDevicePlugged_, false)) onAudioEvent_(AudioEvent::UnpluggedByRouteChange);
    startPollingDetectDevice();
    stopPollingUpdateAudioVolume();
}

bool AE1_AudioController::IsOtherAudioIsPlaying() const {
    return jack().isOtherAudioPlaying();
}

bool AE1_AudioController::isAllowMicrophoneUsage() const {
    return jack().isMicrophoneAllowed();
}

void AE1_AudioController::startPollingUpdateAudioVolume() {
    updateAudioVolume();
    volumePoll_ = RunLoop::current().every(*this, kVolumePollInterval, [this] { updateAudioVolume(); });
}

void AE1_AudioController::updateAudioVolume() {
    const AppState* application = devices().appState;
    if (application && application->isInBackground() && !flagEnableVolAdjustInBackground_) return;
    const auto tenths = [](double volume) { return std::floor(10 * volume); };
    if (requiredAudioVolume_ > 0 && tenths(jack().volume()) != tenths(requiredAudioVolume_))
        jack().setVolume(static_cast<float>(requiredAudioVolume_));
}

// The jack has one volume, at which the application's music player and the system's play too.
void AE1_AudioController::recordOriginalAudioVolumeLevel() const {
    const double volume = jack().volume();
    qCDebug(transportLog, "TestRestoreVol - recordOriginalAudioVolumeLevel - CurrentHardwareOutputVolume:%.2f", volume);
    qCDebug(transportLog, "TestRestoreVol - recordOriginalAudioVolumeLevel - amm.volume:%.2f", volume);
    qCDebug(transportLog, "TestRestoreVol - recordOriginalAudioVolumeLevel - amm2.volume:%.2f", volume);
}

void AE1_AudioController::hideSystemVolumePopup() {
    if (!std::exchange(isAlreadyHidenSystemVolumeView_, true)) jack().hideVolumeOverlay();
}

}  // namespace vantelo::zezov
