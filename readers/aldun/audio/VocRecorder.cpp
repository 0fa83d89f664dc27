#include "readers/aldun/audio/VocRecorder.h"

#include "platform/core/UserSettings.h"
#include "platform/devices/Devices.h"
#include "readers/aldun/DebugLog.h"

namespace vantelo::aldun {

int VocRecorder::sampleRate() const {
    return usesF2F4k ? 32000 : 8000;
}

bool VocRecorder::start() {
    constexpr int kBlocksPerSecond = 5;
    stop();
    if (keepsTestRecording) openTestFile();
    blockSize_ = sampleRate() / kBlocksPerSecond + 1;
    block_.clear();
    block_.reserve(blockSize_);
    queue_ = devices().audioJack->record(sampleRate(), [this](std::span<const Sample> samples) { capture(samples); });
    return isRunning();
}

void VocRecorder::stop() {
    testFile_.close();
    queue_.reset();
    recording_.renew();
}

void VocRecorder::openTestFile() {
    testFile_.setFileName(privateDataDirectory() + QString("/rec%1.pcm").arg(++testFileCount_));
    if (!testFile_.open(QIODevice::WriteOnly)) qCWarning(aldunLog, "Open Test Recfile Error!");
}

void VocRecorder::capture(std::span<const Sample> samples) {
    for (const Owner::Token recording = recording_.token(); !recording.expired() && !samples.empty();) {
        const auto part = samples.first(std::min(samples.size(), blockSize_ - block_.size()));
        block_.insert(block_.end(), part.begin(), part.end());
        samples = samples.subspan(part.size());
        if (block_.size() == blockSize_) decodeBlock();
    }
}

void VocRecorder::decodeBlock() {
    const ReceiveChain chain = usesF2F4k  ? ReceiveChain::F2F4k
                               : recvMode ? ReceiveChain::DelayMultiply
                                          : ReceiveChain::ZeroCross;
    if (testFile_.isOpen() && chain != ReceiveChain::DelayMultiply) {
        const qint64 size = block_.size() * sizeof(Sample);
        if (testFile_.write(reinterpret_cast<const char*>(block_.data()), size) != size)
            qCWarning(aldunLog, "write rec file error");
    }
    Demodulator* const demodulators[] = {&zeroCross_, &delayMultiply_, &f2f4k_};
    const std::optional<ByteView> frame = demodulators[static_cast<int>(chain)]->decode(block_);
    block_.clear();
    // A copy, as the listener may block while later blocks are decoded.
    if (frame) deliver_(toBytes(*frame), chain);
}

}  // namespace vantelo::aldun
