#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/GA_CommandFormatBuilder.h"
#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "readers/zezov-transport/GA_ValidateSignalResult.h"
#include "readers/zezov-transport/TrackData.h"
#include "readers/zezov-transport/modem/AE1_AudioController.h"
#include "readers/zezov-transport/modem/AE1_AudioPlayerAndRecorder.h"

namespace vantelo::zezov {
namespace {

constexpr int kEncipheredSwiperFormat = 2;

// The data, FF, the count of the bytes up to the CRC, zeros that fill the last block, and the CRC.
Bytes encipherForSwiper(ByteView data) {
    const std::size_t zeros = 8 - (data.size() + 3) % 8;
    return encipherWithTransportKey(withCrc8(concat(data, 0xFF, zeros + 1, Bytes(zeros))));
}

}  // namespace

bool GA_GenericAudioController::isPassedSignalGenerateChecking() {
    if (isReleasedAudioResource_ || !objAudioController_->IsHeadSetPluggedIn()) {
        TriggerCallback_AudioError(isReleasedAudioResource_ ? TransportEvent::NotYetStarted
                                                            : TransportEvent::NoDeviceDetected);
        return false;
    }
    return objAudioController_->activateAudioSession() &&
           (isStartedAudioPlayerAndRecorder_ || startGA_GenericAudioController());
}

void GA_GenericAudioController::clearDebugHexStrings() {
    wipe(objValidateSignalResult_->Debug_ReceivedHexString);
    wipeDebugHexString_SendByte();
}

bool GA_GenericAudioController::prepareToPlay() {
    clearDebugHexStrings();
    if (!isPassedSignalGenerateChecking()) return false;
    objAudioController_->startPollingUpdateAudioVolume();
    return true;
}

int GA_GenericAudioController::wavLength(ByteView frame) const {
    return AE1_CommandGenerator::wavLength(frame.size(), objCommandFormatBuilder_->outputFrequency);
}

void GA_GenericAudioController::playCommand(ByteView frame, const CommandHistoryEntry& entry) {
    objAudioCommandGenerator_->GenerateTone_Command(frame, wavLength(frame));
    remember(entry);
    TriggerCallback_AudioStateChange(AudioState::SignalSent);
}

void GA_GenericAudioController::GenerateAudioCommand(const ChannelRequest& request) {
    if (objClientCode_ != kIntegratedClient || !prepareToPlay()) return;
    playCommand(objCommandFormatBuilder_->getWholeCommandData_C11(request),
                {.cCmdID = request.apiCommandID.value_or(0), .isResend = request.isResend});
}

void GA_GenericAudioController::GenerateCommand(std::uint8_t cCmdId, bool isResend, ByteView dataOut,
                                                int commandFormat) {
    if (!prepareToPlay()) return;
    const int format = objClientCode_ == kLegacyClient ? commandFormat : 0;
    playCommand(objCommandFormatBuilder_->getWholeCommandData(cCmdId, isResend, dataOut, true, format),
                {.cCmdID = cCmdId, .isResend = isResend});
}

void GA_GenericAudioController::GenerateTone_FreqAndCommand(double frequency, double freqPlayTimeInSecond,
                                                            std::uint8_t cCmdId, bool isResend, ByteView dataOut,
                                                            int commandFormat) {
    if (!prepareToPlay()) return;
    const bool isEnciphered = objClientCode_ == kSwiperClient && commandFormat == kEncipheredSwiperFormat;
    const Bytes data = isEnciphered ? encipherForSwiper(dataOut) : toBytes(dataOut);
    // Without the ciphers nothing goes out in place of the enciphered data.
    if (isEnciphered && data.empty()) return;
    const Bytes frame = objCommandFormatBuilder_->getWholeCommandData(cCmdId, isResend, data, true, commandFormat);
    objAudioCommandGenerator_->GenerateTone_FreqAndCommand({frequency, freqPlayTimeInSecond}, frame, wavLength(frame));
    TriggerCallback_AudioStateChange(AudioState::SignalSent);
}

void GA_GenericAudioController::GenerateTone_Frequency(double frequency, double playTimeInSecond) {
    if (!prepareToPlay()) return;
    objCommandFormatBuilder_->Debug_SendHexString = QString::asprintf("%.0f", frequency);
    objAudioCommandGenerator_->GenerateTone_Frequency({frequency, playTimeInSecond});
    TriggerCallback_AudioStateChange(AudioState::SignalSent);
}

void GA_GenericAudioController::GenerateTone_Frequency(double frequency1, double playTimeInSecond1, double frequency2,
                                                       double playTimeInSecond2) {
    if (!prepareToPlay()) return;
    objCommandFormatBuilder_->Debug_SendHexString = QString::asprintf("%.0f + %.0f", frequency1, frequency2);
    objAudioCommandGenerator_->GenerateTone_Frequency({frequency1, playTimeInSecond1}, {frequency2, playTimeInSecond2});
    TriggerCallback_AudioStateChange(AudioState::SignalSent);
}

void GA_GenericAudioController::startPowerSignal() {
    if (isPassedSignalGenerateChecking()) objAudioCommandGenerator_->GenerateTone_PlayNonStopPowerFreq();
}

void GA_GenericAudioController::stopPowerSignal() {
    objAudioCommandGenerator_->GenerateTone_PlayZero();
}

Bytes GA_GenericAudioController::getChannelData_C11(const ChannelRequest& request) const {
    return GA_CommandFormatBuilder::getChannelData_C11(request);
}

Duration GA_GenericAudioController::getSignalPlayingTime() const {
    return std::chrono::ceil<Duration>(std::chrono::duration<double>(objCommandFormatBuilder_->signalPlayingTime));
}

bool GA_GenericAudioController::isSignalPlaying() const {
    return objAudioPlayerAndRecorder_->isRunning() && objAudioCommandGenerator_->isPlaying();
}

}  // namespace vantelo::zezov
