#pragma once

#include "readers/zezov-transport/modem/AE1_CommandGenerator.h"
#include "readers/zezov-transport/modem/AE1_DecoderController.h"

namespace vantelo::zezov {

// The modem's audio unit: it plays what the generator renders, and feeds the microphone to two decoders, which keep
// their state and their answers across a stop.
class AE1_AudioPlayerAndRecorder {
public:
    explicit AE1_AudioPlayerAndRecorder(AE1_CommandGenerator& commander) : commander_(commander) {}

    // Replaces a running unit. A failure is logged and the sound system given a chance to recover.
    bool startPlayerAndRecorder();
    void stopPlayerAndRecorderAndReset();
    // Restarts a running unit, without the recovery.
    void startAudioUnit();
    bool isRunning() const { return output_ != nullptr; }

    void SetDataRate(double dataRate, double dataRate2 = -1);
    void setDecodeMethod(EndDetect method);
    void setBatchMode(int count);
    void resetDecoders() { decoders_ = {}; }

    // The first decoder's oldest answer, or else the second's.
    Bytes getSignalResult();
    // The data rate of the decoder that was asked last.
    double getSignalFrequency() const { return receivedFrequency_; }

private:
    bool setupAudioUnit();

    AE1_CommandGenerator& commander_;
    std::array<AE1_DecoderController, 2> decoders_;
    double receivedFrequency_ = 0;
    std::unique_ptr<AudioStream> input_;
    std::unique_ptr<AudioStream> output_;
};

}  // namespace vantelo::zezov
