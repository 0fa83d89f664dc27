#pragma once

#include "platform/core/RunLoop.h"

namespace vantelo::zezov {

enum class AudioEvent {
    SetUpFailed = 6,
    ActivationFailed = 7,
    DeactivationFailed = 8,
    InterruptionDeactivated = 101,
    InterruptionEnded = 102,
    InterruptionBegan = 103,
    RouteLost = 202,
    PluggedByRouteChange = 300,
    UnpluggedByRouteChange = 301,
    Plugged = 401,
    Unplugged = 402,
    OtherAudioIsPlaying = 501,
};

// Looks after the phone's sound for the reader: the session, whether a reader is in the jack, and the volume.
// Events are raised at once, on the loop that found them; polls run on the loop that started them.
class AE1_AudioController : public Owner {
public:
    static constexpr char kAudioEngineVersion[] = "1162";

    explicit AE1_AudioController(std::function<void(AudioEvent)> onAudioEvent);

    void setupAudioSession();
    bool activateAudioSession();
    bool deactivateAudioSession();
    // Ends all polls and observations and gives the session back. setupAudioSession() starts afresh.
    void release();

    // Also watches for a route that cannot be read or stays without a microphone, which IsHeadSetPluggedIn() does not.
    bool isDevicePresent();
    bool IsHeadSetPluggedIn() const;
    void setDetectDeviceChange(bool isOn);
    // For a caller that learns of a change ahead of the next poll, which is otherwise the only source.
    void announcePluggedByRouteChange();
    void announceUnpluggedByRouteChange();
    bool IsOtherAudioIsPlaying() const;
    bool isAllowMicrophoneUsage() const;

    void setupAudioVolume(double volume) { requiredAudioVolume_ = volume; }
    void startPollingUpdateAudioVolume();
    void stopPollingUpdateAudioVolume() { volumePoll_.cancel(); }
    void enableVolumeAdjustInBackground(bool isOn) { flagEnableVolAdjustInBackground_ = isOn; }
    void hideSystemVolumePopup();
    // Only into the log: the volume is never restored.
    void recordOriginalAudioVolumeLevel() const;

private:
    void onInterruption(bool hasBegun);
    void reportRouteLost();
    void startPollingDetectDevice();
    void pollingDetectDevice();
    void updateAudioVolume();

    const std::function<void(AudioEvent)> onAudioEvent_;
    bool detectDeviceChange_ = false;
    bool isDevicePlugged_ = false;
    bool isReportingRouteLost_ = false;
    int wrongRouteCount_Headphone_ = 0;
    double requiredAudioVolume_ = 0;
    bool flagEnableVolAdjustInBackground_ = false;
    bool isAlreadyHidenSystemVolumeView_ = false;
    Timer devicePoll_;
    Timer volumePoll_;
};

}  // namespace vantelo::zezov
