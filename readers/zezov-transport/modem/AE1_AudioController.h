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

// The route as the session names it. Only the headset's, the speaker's and none occur on the jacks served here.
enum class RouteType {
    None,
    HeadsetInOut,
    Receiver,
    ReceiverAndMicrophone,
    SpeakerAndMicrophone,
    HeadphonesAndMicrophone,
    Speaker,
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
    // A headset with its microphone, found by the two checks below.
    bool IsHeadSetPluggedIn() const;
    // Whether the session has a sound input; the answer is also kept for noAudioInput().
    bool CheckAudioInputAvailable() const;
    // Kept for routeType() as well.
    RouteType CheckAudioRouteType() const;
    bool isAudioBeingInterrupted() const { return isAudioBeingInterrupted_; }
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

    // What the last checks found, for the whole process.
    static bool sessionInitialised() { return sessionInitialised_; }
    static bool noAudioInput() { return noAudioInput_; }
    static RouteType routeType() { return routeType_; }
    // Has the next set-up prepare the session again, as after the sound system has been restarted.
    static void ForceResetAudioRecorderHasAudioSessionInitializedAfterKillMediaserverd() {
        sessionInitialised_ = false;
    }

private:
    void onInterruption(bool hasBegun);
    void reportRouteLost();
    void startPollingDetectDevice();
    void stopPollingDetectDevice() { devicePoll_.cancel(); }
    void pollingDetectDevice();
    void updateAudioVolume();

    static inline bool sessionInitialised_ = false;
    static inline bool noAudioInput_ = false;
    static inline RouteType routeType_ = RouteType::None;

    const std::function<void(AudioEvent)> onAudioEvent_;
    bool isAudioBeingInterrupted_ = false;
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
