#include "readers/zezov-transport/modem/AE1_DecoderController.h"

#include <algorithm>

#include "readers/zezov-transport/TransportLog.h"

namespace vantelo::zezov {
namespace {

bool isDigitalSilence(std::span<const Sample> samples) {
    return samples.empty() || (samples.front() == 0 && std::equal(samples.begin() + 1, samples.end(), samples.begin()));
}

}  // namespace

void AE1_DecoderController::SetDataRate(double bitsPerSecond) {
    inputDataRate_ = bitsPerSecond;
    if (bitsPerSecond > 0) realtimeDecoder_.setBitRate(static_cast<unsigned>(bitsPerSecond));
}

void AE1_DecoderController::decodeSignal(std::span<const Sample> samples) {
    if (inputDataRate_ <= 0 || (isDigitalSilence(samples) && realtimeDecoder_.skipSilence(samples.size()))) return;
    for (const Sample sample : samples) {
        const ReceiveState before = realtimeDecoder_.currentReceiveState();
        if (realtimeDecoder_.decodeSample(sample)) store(realtimeDecoder_.takeResult());
        if (before == ReceiveState::Preamble && realtimeDecoder_.currentReceiveState() == ReceiveState::Data)
            NotificationCenter::post(kSignalStart);
    }
}

void AE1_DecoderController::store(ByteView answer) {
    if (storedCount_ - fetchedCount_ >= slots_.size()) qCWarning(transportLog, "ERROR - AE index out of range 1");
    Slot& slot = slots_[storedCount_++ % slots_.size()];
    slot.length = std::min(answer.size(), slot.bytes.size());
    std::copy_n(answer.begin(), slot.length, slot.bytes.begin());
    NotificationCenter::post(kSignalEnd);
}

Bytes AE1_DecoderController::getSignalResult() {
    const std::size_t waiting = storedCount_ - fetchedCount_;
    if (waiting == 0) return {};
    const Slot& slot = slots_[fetchedCount_++ % slots_.size()];
    if (waiting <= slots_.size()) return toBytes(ByteView(slot.bytes).first(slot.length));
    qCWarning(transportLog, "ERROR - AE index out of range 6");
    qCWarning(transportLog, "ERROR - AE index out of range 7");
    return {};
}

}  // namespace vantelo::zezov
