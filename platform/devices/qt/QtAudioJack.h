#pragma once

#include "platform/devices/AudioJack.h"

class QMediaDevices;

namespace vantelo {

// The system's default output and input, taken together as the headset jack. The sound server mixes the programs,
// so none interrupts another, and the volume is this program's own.
class QtAudioJack : public AudioJack, private Owner {
public:
    QtAudioJack();
    ~QtAudioJack() override;

    std::optional<AudioRoute> route() const override;
    bool isMicrophoneAllowed() const override { return true; }
    bool isOtherAudioPlaying() const override { return false; }
    float volume() const override { return *volume_; }
    void setVolume(float volume) override;

    std::unique_ptr<AudioStream> play(AudioFormat format, Render render) override;
    std::unique_ptr<AudioStream> record(int sampleRate, Capture capture) override;

private:
    void watchRoute() const;

    // Shared with the streams, which may outlive the jack.
    std::shared_ptr<float> volume_ = std::make_shared<float>(1);
    mutable std::unique_ptr<QMediaDevices> watcher_;
    mutable std::optional<AudioRoute> announcedRoute_;
};

}  // namespace vantelo
