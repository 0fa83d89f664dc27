#pragma once

#include <deque>

#include "platform/devices/AudioJack.h"
#include "sdk/Audio/AudioCodec.h"

namespace vantelo::sdk {

class OVAudioDelegate : public virtual Owner {
public:
    // One byte at a time, on the audio loop.
    virtual void didReceiveFromAudio(const Bytes&) {}
    virtual void headsetPluggIn() {}
    virtual void headsetPullOut() {}
};

// The link to a reader in the audio jack.
class OVAudio : private Owner {
public:
    enum Result { kFailed = 0, kDone = 1, kNothingToSend = 2 };

    OVAudio();

    // Fails on a phone whose sound device does not start.
    int start();
    int stop();
    bool hasHeadset() const;
    void adjustVolume(float volume);
    // Queues the bytes behind those that are still being played.
    int send(ByteView bytes);

    Weak<OVAudioDelegate> delegate;

private:
    void render(std::span<Sample> block);
    void capture(std::span<const Sample> block);
    void onRouteChanged();

    // Null on a phone without sound.
    AudioJack* jack_;
    bool hadHeadset_ = hasHeadset();
    std::unique_ptr<AudioStream> input_, output_;
    std::deque<Sample> playing_;
    AudioCodec codec_;
};

}  // namespace vantelo::sdk
