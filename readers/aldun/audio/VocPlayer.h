#pragma once

#include "platform/devices/AudioJack.h"

namespace vantelo::aldun {

// Plays one run of samples through the jack, and stops by itself.
class VocPlayer {
public:
    // Replaces what is playing. The samples must outlast the playback. False when the sound device does not start.
    bool start(std::span<const Sample> samples, int sampleRate);
    void stop() { queue_.reset(); }
    // Silence, until the next start.
    void pause() { isPaused_ = true; }
    bool isPlaying() const { return queue_ != nullptr; }

    int sendMode = 0;

private:
    void feed(std::span<Sample> block);

    std::unique_ptr<AudioStream> queue_;
    std::span<const Sample> samples_;
    std::size_t position_ = 0;
    bool isPaused_ = false;
};

}  // namespace vantelo::aldun
