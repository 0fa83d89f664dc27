#pragma once

#include "sandbox/links/SandboxAudioJack.h"
#include "sandbox/readers/aldun/AldunReader.h"

namespace vantelo::sandbox {

// An Aldun reader for the headset jack. It starts unplugged.
class AldunAudioReader : public AldunReader, public AudioDevice {
public:
    // A way of putting bits into sound.
    struct Keying {
        int sampleRate, bitRate, toneOfOne, toneOfZero;
        int preamblePairs, preambleOnes;
    };
    // A model of reader: what it hears, what it speaks, and whether commands carry a MAC.
    struct Modem {
        Keying command, reply;
        bool checksMac;
    };
    static const Modem kPlain1000, kSigned1000, kSigned1200, kFast4000;

    AldunAudioReader(SandboxAudioJack& jack, const Modem& modem, const QString& serial = serials::kAldun)
        : AldunReader(serial), modem(modem), jack_(jack) {}

    void setPresent(bool isPresent) override;
    bool isPresent() const override { return jack_.plugged() == this; }

    // A frame with its preamble and three closing ones.
    static std::vector<Sample> modulate(ByteView frame, const Keying& keying, int amplitude = 12000);

    Modem modem;
    Bytes frameKey = "6b1e94c03a7fd258"_hex;

private:
    void hear(std::span<const Sample> samples, AudioFormat format) override;
    void onUnplugged() override;
    void transmit(const Bytes& frame) override;
    void breakLink() override { setPresent(false); }
    Bytes ksnReply() const override;

    void onBurst(std::span<const Sample> burst);

    SandboxAudioJack& jack_;
    std::vector<Sample> burst_;
    std::size_t silence_ = 0;
};

}  // namespace vantelo::sandbox
