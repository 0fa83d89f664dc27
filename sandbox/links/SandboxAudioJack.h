#pragma once

#include <deque>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/devices/AudioJack.h"

namespace vantelo::sandbox {

// Something plugged into the jack. Only samples pass between it and the phone.
class AudioDevice : public virtual Owner {
public:
    // What the phone plays, block by block, silence included.
    virtual void hear(std::span<const Sample> samples, AudioFormat format) = 0;
    virtual void onUnplugged() {}

    // Queues mono sound for the phone's microphone, at the rate at which the phone records.
    void speak(std::span<const Sample> samples) { voice_.insert(voice_.end(), samples.begin(), samples.end()); }
    bool isSpeaking() const { return !voice_.empty(); }

private:
    friend class SandboxAudioJack;
    std::deque<Sample> voice_;
};

// The phone's jack and sound card, driven by the platform's clock.
class SandboxAudioJack : public AudioJack, public virtual Owner {
public:
    std::optional<AudioRoute> route() const override;
    bool isMicrophoneAllowed() const override { return !deniesMicrophone; }
    bool isOtherAudioPlaying() const override { return playsOtherAudio; }
    float volume() const override { return volume_; }
    void setVolume(float volume) override { volume_ = volume; }
    int prepareSession() override { return refusesSession ? kSessionRefused : 0; }
    bool setSessionActive(bool isActive) override {
        return isActive ? !playsOtherAudio && !isInterrupted_ : !keepsSessionActive;
    }
    void setCategory(AudioCategory chosen) override { category = chosen; }
    void forceOutputToSpeaker(bool isForced) override { isSpeakerForced = isForced; }
    std::unique_ptr<AudioStream> play(AudioFormat format, Render render) override;
    std::unique_ptr<AudioStream> record(int sampleRate, Capture capture) override;

    // Null empties the jack.
    void plug(AudioDevice* device);
    AudioDevice* plugged() const { return device_.get(); }
    // No sound flows during an interruption.
    void setInterrupted(bool isInterrupted);
    int streamsStarted() const { return streamsStarted_; }

    // The status with which the session is refused.
    static constexpr int kSessionRefused = -50;

    std::optional<AudioCategory> category;
    bool isSpeakerForced = false;

    // The size of a render or capture cycle, for streams started from now on.
    int blockFrames = 1024;
    // The peak of the white noise on the microphone line.
    int noise = 0;
    bool deniesMicrophone = false;
    bool playsOtherAudio = false;
    bool hidesRoute = false;
    bool missesMicrophone = false;
    bool refusesSession = false;
    bool keepsSessionActive = false;
    bool failsToStart = false;

private:
    std::unique_ptr<AudioStream> start(AudioFormat format, std::function<void(std::span<Sample>)> cycle);

    Weak<AudioDevice> device_;
    float volume_ = 0.5F;
    bool isInterrupted_ = false;
    int streamsStarted_ = 0;
};

}  // namespace vantelo::sandbox
