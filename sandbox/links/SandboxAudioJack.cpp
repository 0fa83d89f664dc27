/*
 * Imitates a sound card with a timer: playing and recording both go through start(), which runs a
 * cycle on one block each time that block's duration has passed. In playback the caller's render
 * fills the block and the plugged device hears it; in recording the device's queued voice fills
 * it, noise is added and the capture receives it. The cycles look at the plugged device and the
 * interruption afresh, so changes to them reach streams that already run.
 */
#include "sandbox/links/SandboxAudioJack.h"

#include <algorithm>
#include <random>

#include "platform/core/Random.h"

namespace vantelo::sandbox {
namespace {

struct Stream : AudioStream, Owner {};

void addNoise(std::span<Sample> block, int peak) {
    std::minstd_rand generator(Random::below(INT32_MAX).value());
    std::uniform_int_distribution noise(-peak, peak);
    // The sum is clamped before the cast: 32760 plus 20 becomes 32767 and does not wrap round.
    for (Sample& sample : block)
        sample = static_cast<Sample>(std::clamp(sample + noise(generator), INT16_MIN, INT16_MAX));
}

}  // namespace

std::optional<AudioRoute> SandboxAudioJack::route() const {
    if (hidesRoute) return std::nullopt;
    if (device_ && missesMicrophone) return AudioRoute::Headphones;
    return device_ ? AudioRoute::HeadsetWithMicrophone : AudioRoute::Speaker;
}

std::unique_ptr<AudioStream> SandboxAudioJack::play(AudioFormat format, Render render) {
    return start(format, [=, this](std::span<Sample> block) {
        render(block);
        if (device_) device_->hear(block, format);
    });
}

std::unique_ptr<AudioStream> SandboxAudioJack::record(int sampleRate, Capture capture) {
    return start({sampleRate, 1}, [=, this](std::span<Sample> block) {
        if (device_) {
            auto& voice = device_->voice_;
            // Takes no more than one block. Of 1500 queued samples, a block of 1024 takes 1024 and
            // the next takes 476, its rest staying silent.
            const auto end = voice.begin() + std::ssize(block.first(std::min(block.size(), voice.size())));
            std::copy(voice.begin(), end, block.begin());
            voice.erase(voice.begin(), end);
        }
        if (noise > 0) addNoise(block, noise);
        capture(block);
    });
}

std::unique_ptr<AudioStream> SandboxAudioJack::start(AudioFormat format, std::function<void(std::span<Sample>)> cycle) {
    if (failsToStart) return nullptr;
    ++streamsStarted_;
    auto stream = std::make_unique<Stream>();
    std::vector<Sample> block(static_cast<std::size_t>(blockFrames) * format.channels);
    // The period follows from the block: 1024 frames at 8000 Hz make 128 ms, whatever the number
    // of channels.
    RunLoop::named("audio").every(*stream, Duration(1s) * blockFrames / format.sampleRate,
                                  guarded(*this, [this, block, cycle = std::move(cycle)]() mutable {
                                      if (isInterrupted_) return;
                                      // The block is reused, so without this a short render or
                                      // voice would leave the last cycle's sound in it.
                                      std::ranges::fill(block, Sample{0});
                                      cycle(block);
                                  }));
    return stream;
}

void SandboxAudioJack::plug(AudioDevice* device) {
    if (device == device_.get()) return;
    if (device_) {
        device_->voice_.clear();
        device_->onUnplugged();
    }
    // Set before the notice goes out, so that an observer that asks for the route gets the new
    // one.
    device_ = device;
    NotificationCenter::post(kRouteChanged);
}

void SandboxAudioJack::setInterrupted(bool isInterrupted) {
    isInterrupted_ = isInterrupted;
    NotificationCenter::post(kInterruption, isInterrupted);
}

}  // namespace vantelo::sandbox
