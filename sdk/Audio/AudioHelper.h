#pragma once

#include "platform/devices/AudioJack.h"
#include "sdk/Export.h"

namespace vantelo::sdk {

// Prepares the audio session for a reader in the jack, for a host that records by itself: initSession() once, then
// checkAndPrepareCategoryForRecording() and cleanUpForEndRecording() round each recording.
class SDK_EXPORT AudioHelper : private Owner {
public:
    static constexpr Notice<> kUnpluggingHeadset{"ununpluggingHeadset"};
    // Something without a microphone was plugged in.
    static constexpr Notice<> kPlugInMicrophone{"pluggInMicrophone"};
    static constexpr Notice<> kLostMicrophone{"lostMicroPhone"};

    explicit AudioHelper(AudioJack& jack) : jack_(jack) {}

    void initSession();
    bool hasMicphone() const;
    bool hasHeadset() const;
    // True when there is a microphone.
    bool checkAndPrepareCategoryForRecording();
    void cleanUpForEndRecording();

    // To the headset if there is one, else to the loudspeaker.
    void resetOutputTarget();
    // To playback, unless a recording is prepared.
    void resetCategory();
    void resetSettings();

private:
    void audioRouteChangeListenerCallback();

    AudioJack& jack_;
    std::optional<AudioRoute> route_;
    bool recording_ = false;
};

}  // namespace vantelo::sdk
