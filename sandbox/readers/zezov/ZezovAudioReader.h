#pragma once

#include "sandbox/links/SandboxAudioJack.h"
#include "sandbox/readers/CardReader.h"
#include "sandbox/readers/zezov/ZezovModem.h"

namespace vantelo::sandbox {

// What all simulated ZEZOV readers share: the plug, an ear for the phone's frames and tones, and a voice.
// ZezovFrames.h reads and builds the frames.
class ZezovAudioReader : public CardReader, public AudioDevice {
public:
    // It starts unplugged, and answers at the given bits per second.
    ZezovAudioReader(SandboxAudioJack& jack, int answerRate);

    void setPresent(bool isPresent) override;
    bool isPresent() const override;
    void hear(std::span<const Sample> samples, AudioFormat format) override;

    ZezovVoice voice;

protected:
    // Both run on the loop "sandbox", once the sound has ended, and not while the reader is switched to silent.
    virtual void onHostFrame(const HostFrame& frame) = 0;
    virtual void onHostTone(const HostTone&) {}

    // Plays a frame through the fault switches, after whatever is still being played. A subclass that overrides
    // onUnplugged() forgets its dialogue there.
    void answer(Bytes frame);

private:
    Weak<SandboxAudioJack> jack_;
    ZezovDemodulator ear_;
    // Owns what has been heard or is about to be said, which is lost with the plug.
    Owner power_;
};

}  // namespace vantelo::sandbox
