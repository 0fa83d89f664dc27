#include "readers/zezov-legacy/Timing.h"

namespace vantelo::zezov::legacy {
namespace {

constexpr int kFastAnswerRate = 7350;

// By DelayCode.
constexpr Duration kFastReaderDelays[] = {0ms, 120ms, 120ms, 0ms, 0ms, 30ms, 150ms, 100ms, 0ms};
constexpr Duration kSlowReaderDelays[] = {30ms, 120ms, 120ms, 180ms, 250ms, 30ms, 180ms, 200ms, 0ms};

}  // namespace

bool isFastReader(double receivedFrequency) {
    return static_cast<int>(receivedFrequency) == kFastAnswerRate;
}

Duration getDelayByReceivedFrequency(double receivedFrequency, DelayCode code) {
    const std::span<const Duration> row = isFastReader(receivedFrequency) ? kFastReaderDelays : kSlowReaderDelays;
    const int column = static_cast<int>(code) - static_cast<int>(DelayCode::Ack);
    return column >= 0 && column < std::ssize(row) ? row[column] : 0ms;
}

Patience patienceWith(Cmd command, Duration playingTime, bool isGettingProductInfo) {
    switch (command) {
        case Cmd::GetNewDeviceInfo:
            return {1, 500ms};
        case Cmd::CheckCard:
        case Cmd::GetDeviceInfo:
        case Cmd::StartEmv:
            return {isGettingProductInfo ? 2 : 6, playingTime + 500ms};
        case Cmd::StartEmvWithData:
            return {6, playingTime + 400ms};
        case Cmd::GetEmvCardData:
            return {6, 800ms};
        case Cmd::GetKsn:
            return {2, playingTime + 400ms};
        case Cmd::EncryptData:
            return {6, playingTime + 1600ms};
        case Cmd::FastNfcExchange:
            return {2, 2s};
        default:
            return {6, playingTime + 900ms};
    }
}

std::optional<Duration> resultWaitOf(Cmd command) {
    switch (command) {
        case Cmd::PowerOnNfc:
        case Cmd::PowerOffNfc:
            return 10s;
        case Cmd::NfcExchange:
            return 20s;
        case Cmd::ReadFelica:
            return 6s;
        case Cmd::GetDeviceInfo:
        case Cmd::UpdateSetting:
        case Cmd::ReadSetting:
        case Cmd::ExchangeApdu:
            return 5s;
        default:
            return std::nullopt;
    }
}

}  // namespace vantelo::zezov::legacy
