#pragma once

#include "platform/core/Bytes.h"
#include "platform/devices/AudioJack.h"

namespace vantelo::zezov {

// The sending half of the modem: turns a frame into a stereo wave, and plays waves and tones once each.
// Waves are built and rendered on run loops that take turns, so one buffer serves and is never replaced in use.
class AE1_CommandGenerator {
public:
    static constexpr int kSampleRate = 44100;

    struct Tone {
        double frequency = 0;
        double seconds = 0;
    };
    // Of the symbols at 11025 Hz.
    enum class Shape { Smooth, Square };

    // In values, two to a frame.
    static int wavLength(std::size_t byteCount, double frequency);
    // Empty for 0 or less.
    static std::string decimalToBinary(int value);

    void GenerateTone_Command(ByteView frame, int wavLength, Shape shape = Shape::Smooth);
    void GenerateTone_FreqAndCommand(Tone prefix, ByteView frame, int wavLength, Shape shape = Shape::Smooth);
    void GenerateTone_Frequency(Tone tone) { GenerateTone_Frequency({}, tone); }
    void GenerateTone_Frequency(Tone first, Tone second);
    void GenerateTone_PlayZero();
    void GenerateTone_PlayNonStopPowerFreq();

    // Fills one render cycle of interleaved stereo, which arrives silent. Allocates nothing.
    void playerCallbackHandler(std::span<Sample> block);
    // Whether some of the current wave or tones is still to be rendered.
    bool isPlaying() const;

    double cmdOutputFrequency = 3000;
    // Selects what each channel carries, and whether tones are played.
    int audioCallbackCode = 0;

private:
    struct Routine;
    struct StereoFrame;

    const Routine* routine() const;
    void writeBiphase(ByteView frame, Shape shape);
    void writeManchester(ByteView frame);
    void put(std::size_t frameIndex, Sample left, Sample right);
    bool isPrefixDue(const Routine& routine) const;
    StereoFrame nextFrame(const Routine& routine);

    std::vector<Sample> wavResult_;
    Tone prefixTone_;
    Tone tone_;
    bool isPlayZero_ = true;
    bool isPlayFrequencyAndNonCmd_ = false;
    bool isPlayNonStopPowerFreq_ = false;
    // In frames, from the start of the current tone or wave. It stops at their end, so nothing is played twice.
    std::size_t totalPlayedPackage_ = 0;
};

}  // namespace vantelo::zezov
