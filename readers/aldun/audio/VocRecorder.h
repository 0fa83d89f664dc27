#pragma once

#include <QFile>

#include "readers/aldun/audio/DelayMultiplyDemod.h"
#include "readers/aldun/audio/F2F4kDemod.h"
#include "readers/aldun/audio/ZeroCrossDemod.h"

namespace vantelo::aldun {

enum class ReceiveChain { ZeroCross, DelayMultiply, F2F4k };

// Records the microphone line in blocks of a fifth of a second and runs them through a receive chain.
class VocRecorder {
public:
    // It may stop or restart the recorder.
    using Delivery = std::function<void(ByteView frame, ReceiveChain chain)>;

    explicit VocRecorder(Delivery deliver) : deliver_(std::move(deliver)) {}

    // Replaces a recording that is running. False when the sound device does not start.
    bool start();
    void stop();
    bool isRunning() const { return queue_ != nullptr; }
    // The rate for a recording started now.
    int sampleRate() const;

    int recvMode = 0;
    bool usesF2F4k = false;
    // For work on the modem: each recording also goes to "rec<number>.pcm" in the application's private folder.
    bool keepsTestRecording = false;

private:
    void capture(std::span<const Sample> samples);
    void decodeBlock();
    void openTestFile();

    const Delivery deliver_;
    std::unique_ptr<AudioStream> queue_;
    Owner recording_;
    std::vector<Sample> block_;
    std::size_t blockSize_ = 0;
    ZeroCrossDemod zeroCross_;
    DelayMultiplyDemod delayMultiply_;
    F2F4kDemod f2f4k_;
    QFile testFile_;
    int testFileCount_ = 0;
};

}  // namespace vantelo::aldun
