/*
 * Sends and receives bytes through the audio jack. Bytes to send become samples in a queue, which
 * the output stream empties block by block; samples from the input stream go through the codec,
 * and each finished byte goes to the delegate. Stopping drops both streams along with the queue
 * and any half-read byte.
 */
#include "sdk/Audio/OVAudio.h"

#include <utility>

#include "platform/devices/Devices.h"

namespace vantelo::sdk {
namespace {

constexpr AudioFormat kFormat{.sampleRate = 44100, .channels = 1};

}  // namespace

// jack_ is declared before hadHeadset_, whose initializer already asks it for the route.
OVAudio::OVAudio() : jack_(devices().audioJack) {
    if (!jack_) return;
    jack_->prepareSession();
    jack_->setCategory(AudioCategory::PlayAndRecord);
    NotificationCenter::observe(*this, AudioJack::kRouteChanged, [this] { onRouteChanged(); });
}

int OVAudio::start() {
    if (!jack_) return kFailed;
    jack_->setSessionActive(true);
    // A stream already open is kept, so calling again after a failure opens just what is missing.
    if (!input_) input_ = jack_->record(kFormat.sampleRate, [this](auto block) { capture(block); });
    if (!output_) output_ = jack_->play(kFormat, [this](auto block) { render(block); });
    return input_ && output_ ? kDone : kFailed;
}

int OVAudio::stop() {
    input_.reset();
    output_.reset();
    playing_.clear();
    codec_ = {};
    return kDone;
}

bool OVAudio::hasHeadset() const {
    return jack_ && jack_->route().value_or(AudioRoute::Speaker) != AudioRoute::Speaker;
}

void OVAudio::adjustVolume(float volume) {
    if (jack_) jack_->setVolume(volume);
}

int OVAudio::send(ByteView bytes) {
    if (bytes.empty()) return kNothingToSend;
    const auto wave = audio_codec_pack_wave(bytes);
    playing_.insert(playing_.end(), wave.begin(), wave.end());
    return kDone;
}

void OVAudio::render(std::span<Sample> block) {
    // With 220 samples queued, a block of 512 gets 220 and the rest of it is left as it came.
    const auto end = playing_.begin() + std::min(std::ssize(block), std::ssize(playing_));
    std::copy(playing_.begin(), end, block.begin());
    playing_.erase(playing_.begin(), end);
}

void OVAudio::capture(std::span<const Sample> block) {
    for (const Sample sample : block)
        if (const auto byte = codec_.audio_codec_handle_wave(sample); byte && delegate)
            delegate->didReceiveFromAudio({*byte});
}

void OVAudio::onRouteChanged() {
    const bool isIn = hasHeadset();
    // The state is noted even without a delegate; a change from headphones to headset reports
    // nothing.
    if (std::exchange(hadHeadset_, isIn) == isIn || !delegate) return;
    isIn ? delegate->headsetPluggIn() : delegate->headsetPullOut();
}

}  // namespace vantelo::sdk
