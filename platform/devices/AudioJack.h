#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "platform/core/NotificationCenter.h"

namespace vantelo {

// Samples are signed 16-bit in the machine's byte order, the channels of a frame side by side.
using Sample = std::int16_t;

struct AudioFormat {
    int sampleRate = 44100;
    int channels = 1;
};

enum class AudioRoute { Speaker, Headphones, HeadsetWithMicrophone };

enum class AudioCategory { Playback, PlayAndRecord };

// Sound flows for as long as its stream lives. A stream may be destroyed from inside its own callback.
class AudioStream {
public:
    virtual ~AudioStream() = default;
};

// The headset jack. Stream callbacks run on the run loop "audio".
class AudioJack {
public:
    // Fills a block, of any size, that arrives silent.
    using Render = std::function<void(std::span<Sample>)>;
    using Capture = std::function<void(std::span<const Sample>)>;

    static constexpr Notice<> kRouteChanged{"AudioJack.routeChanged"};
    // True when a call or another application takes the sound, false when it is given back.
    static constexpr Notice<bool> kInterruption{"AudioJack.interruption"};

    virtual ~AudioJack() = default;

    // Nothing when the route cannot be read.
    virtual std::optional<AudioRoute> route() const = 0;
    virtual bool isMicrophoneAllowed() const = 0;
    virtual bool isOtherAudioPlaying() const = 0;
    // From 0 to 1.
    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;

    // For a system on which an application must ask for the sound before it plays and records: 0, or the system's
    // status on refusal.
    virtual int prepareSession() { return 0; }
    virtual bool setSessionActive(bool /*isActive*/) { return true; }
    virtual void setCategory(AudioCategory) {}
    virtual void forceOutputToSpeaker(bool /*isForced*/) {}
    // For a system that shows an overlay whenever the volume is set.
    virtual void hideVolumeOverlay() {}

    // Null when the sound device does not start.
    virtual std::unique_ptr<AudioStream> play(AudioFormat format, Render render) = 0;
    // Mono, in blocks of any size.
    virtual std::unique_ptr<AudioStream> record(int sampleRate, Capture capture) = 0;
};

}  // namespace vantelo
