#include "readers/zezov-transport/modem/AE1_AudioPlayerAndRecorder.h"

#include "platform/devices/Devices.h"
#include "readers/zezov-transport/TransportLog.h"
#include "readers/zezov-transport/modem/AE1_Recoverwav.h"

namespace vantelo::zezov {

bool AE1_AudioPlayerAndRecorder::startPlayerAndRecorder() {
    stopPlayerAndRecorderAndReset();
    AE1_Recoverwav::stop();
    if (setupAudioUnit()) return true;
    stopPlayerAndRecorderAndReset();
    AE1_Recoverwav::TryRecover();
    devices().audioJack->setSessionActive(false);
    devices().audioJack->setSessionActive(true);
    return false;
}

void AE1_AudioPlayerAndRecorder::startAudioUnit() {
    if (!isRunning()) return;
    stopPlayerAndRecorderAndReset();
    if (setupAudioUnit()) return;
    qCWarning(transportLog, "AudioLog - Error 12");
    stopPlayerAndRecorderAndReset();
}

bool AE1_AudioPlayerAndRecorder::setupAudioUnit() {
    constexpr int kSampleRate = AE1_CommandGenerator::kSampleRate;
    AudioJack& jack = *devices().audioJack;
    input_ = jack.record(kSampleRate, [this](std::span<const Sample> samples) {
        for (AE1_DecoderController& decoder : decoders_) decoder.decodeSignal(samples);
    });
    if (!input_) {
        qCWarning(transportLog, "couldn't enable input on the remote I/O unit");
        return false;
    }
    output_ = jack.play({kSampleRate, 2}, [this](std::span<Sample> block) { commander_.playerCallbackHandler(block); });
    if (!output_) qCWarning(transportLog, "AudioLog - Error 7");
    return isRunning();
}

void AE1_AudioPlayerAndRecorder::stopPlayerAndRecorderAndReset() {
    output_.reset();
    input_.reset();
}

void AE1_AudioPlayerAndRecorder::SetDataRate(double dataRate, double dataRate2) {
    decoders_[0].SetDataRate(dataRate);
    decoders_[1].SetDataRate(dataRate2);
}

void AE1_AudioPlayerAndRecorder::setDecodeMethod(EndDetect method) {
    for (AE1_DecoderController& decoder : decoders_) decoder.setDecodeMethod(method);
}

void AE1_AudioPlayerAndRecorder::setBatchMode(int count) {
    for (AE1_DecoderController& decoder : decoders_) decoder.setBatchMode(count);
}

Bytes AE1_AudioPlayerAndRecorder::getSignalResult() {
    for (AE1_DecoderController& decoder : decoders_) {
        receivedFrequency_ = decoder.inputDataRate();
        if (Bytes answer = decoder.getSignalResult(); !answer.empty()) return answer;
    }
    return {};
}

}  // namespace vantelo::zezov
