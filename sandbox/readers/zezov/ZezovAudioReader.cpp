/*
 * Connects a simulated reader to the audio jack, decoding what the phone plays and playing back
 * the answers. hear() demodulates the samples and posts each frame or tone to the loop "sandbox",
 * where the subclass handles it and may call answer(). Posted work and pending answers belong to
 * power_.
 */
#include "sandbox/readers/zezov/ZezovAudioReader.h"

namespace vantelo::sandbox {

ZezovAudioReader::ZezovAudioReader(SandboxAudioJack& jack, int answerRate)
    : voice{.bitRate = answerRate}, jack_(&jack) {}

void ZezovAudioReader::setPresent(bool isPresent) {
    if (!jack_ || isPresent == this->isPresent()) return;
    // Renewing the owner drops work still queued from the previous plugging, and the fresh ear_
    // forgets a half-heard frame.
    power_.renew();
    ear_ = {};
    jack_->plug(isPresent ? this : nullptr);
}

bool ZezovAudioReader::isPresent() const {
    return jack_ && jack_->plugged() == this;
}

void ZezovAudioReader::hear(std::span<const Sample> samples, AudioFormat format) {
    for (ZezovDemodulator::Heard& heard : ear_.hear(samples, format.channels)) {
        if (faults.silent) return;
        RunLoop::named("sandbox").post(power_, [this, heard = std::move(heard)] {
            const auto* frame = std::get_if<HostFrame>(&heard);
            frame ? onHostFrame(*frame) : onHostTone(std::get<HostTone>(heard));
        });
    }
}

void ZezovAudioReader::answer(Bytes frame) {
    const auto play = [this](const Bytes& bytes) {
        if (isPresent()) speak(voice.modulate(bytes));
    };
    faults.send(power_, std::move(frame), play, [this] { setPresent(false); });
}

}  // namespace vantelo::sandbox
