/*
 * Keeps the audio session's category and output in step with what is plugged into the jack.
 * Preparing a recording sets a flag that holds off the return to playback until the recording is
 * cleaned up. A route change is compared with the route last seen, the settings are applied anew,
 * and then a matching notice may be posted.
 */
#include "sdk/Audio/AudioHelper.h"

#include <utility>

#include "sdk/Log.h"

namespace vantelo::sdk {
namespace {

enum Reason { kNewDevice = 1, kOldDeviceGone = 2, kOtherChange = 3, kNoSuitableRoute = 7 };

// Indexed by AudioRoute, so the order must match it.
constexpr const char* kRouteNames[] = {"Speaker", "Headphone", "HeadsetInOut"};

// From headset to speaker is an old device gone, from headphones to headset a new device, from no
// route to speaker neither.
Reason reasonFor(std::optional<AudioRoute> before, std::optional<AudioRoute> now) {
    if (now == before) return kOtherChange;
    if (!now) return kNoSuitableRoute;
    if (now != AudioRoute::Speaker) return kNewDevice;
    return before ? kOldDeviceGone : kOtherChange;
}

const char* yesOrNo(bool value) {
    return value ? "YES" : "NO";
}

}  // namespace

void AudioHelper::initSession() {
    recording_ = false;
    jack_.prepareSession();
    resetSettings();
    route_ = jack_.route();
    NotificationCenter::observe(*this, AudioJack::kRouteChanged, [this] { audioRouteChangeListenerCallback(); });
}

bool AudioHelper::hasMicphone() const {
    return jack_.isMicrophoneAllowed() && jack_.route() != AudioRoute::Headphones;
}

bool AudioHelper::hasHeadset() const {
    const auto route = jack_.route();
    if (route)
        qCDebug(sdkLog, "AudioRoute: %s", kRouteNames[static_cast<int>(*route)]);
    else
        qCDebug(sdkLog, "AudioRoute: SILENT, do nothing!");
    return route && route != AudioRoute::Speaker;
}

bool AudioHelper::checkAndPrepareCategoryForRecording() {
    recording_ = true;
    const bool canRecord = hasMicphone();
    qCDebug(sdkLog, "Will Set category for recording! hasMicophone = %s", yesOrNo(canRecord));
    if (canRecord) jack_.setCategory(AudioCategory::PlayAndRecord);
    resetOutputTarget();
    return canRecord;
}

void AudioHelper::cleanUpForEndRecording() {
    // Cleared first, or resetCategory() would return without setting playback.
    recording_ = false;
    resetSettings();
}

void AudioHelper::resetOutputTarget() {
    const bool isHeadset = hasHeadset();
    qCDebug(sdkLog, "Will Set output target is_headset = %s .", yesOrNo(isHeadset));
    // No route counts as no headset, so output is forced to the speaker then too.
    jack_.forceOutputToSpeaker(!isHeadset);
}

void AudioHelper::resetCategory() {
    if (recording_) return;
    qCDebug(sdkLog, "Will Set category to static value = AVAudioSessionCategoryPlayback!");
    jack_.setCategory(AudioCategory::Playback);
}

void AudioHelper::resetSettings() {
    resetOutputTarget();
    resetCategory();
    if (!jack_.setSessionActive(true)) qCDebug(sdkLog, "Reset audio session settings failed!");
}

void AudioHelper::audioRouteChangeListenerCallback() {
    // route_ takes the new route here, so a repeated report of it counts as no change.
    const Reason reason = reasonFor(std::exchange(route_, jack_.route()), jack_.route());
    qCDebug(sdkLog, " ======================= RouteChangeReason : %d", reason);
    if (reason == kOtherChange) return;
    resetSettings();
    // The notices come after the settings, so whoever hears them finds the session already
    // adjusted.
    if (reason == kOldDeviceGone)
        NotificationCenter::post(kUnpluggingHeadset);
    else if (reason == kNoSuitableRoute)
        NotificationCenter::post(kLostMicrophone);
    else if (!hasMicphone())
        NotificationCenter::post(kPlugInMicrophone);
}

}  // namespace vantelo::sdk
