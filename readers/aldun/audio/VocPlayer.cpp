#include "readers/aldun/audio/VocPlayer.h"

#include <algorithm>

#include "platform/devices/Devices.h"

namespace vantelo::aldun {
namespace {

// Ending a stream drops what the sound card still holds, so this much silence follows the last sample.
constexpr std::size_t kTrailingSilence = 8000;

}  // namespace

bool VocPlayer::start(std::span<const Sample> samples, int sampleRate) {
    stop();
    samples_ = samples;
    position_ = 0;
    isPaused_ = false;
    queue_ = devices().audioJack->play({sampleRate, 1}, [this](std::span<Sample> block) { feed(block); });
    return isPlaying();
}

void VocPlayer::feed(std::span<Sample> block) {
    if (isPaused_) return;
    if (position_ >= samples_.size() + kTrailingSilence) return stop();
    const auto rest = samples_.subspan(std::min(position_, samples_.size()));
    std::copy_n(rest.begin(), std::min(rest.size(), block.size()), block.begin());
    position_ += block.size();
}

}  // namespace vantelo::aldun
