#include "readers/zezov-transport/modem/AE1_Recoverwav.h"

#include <QDir>

#include "platform/core/QtBytes.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Shared.h"
#include "platform/core/UserSettings.h"
#include "platform/core/WholeFile.h"
#include "platform/devices/AudioJack.h"
#include "platform/devices/Devices.h"
#include "readers/zezov-transport/modem/AE1_AudioController.h"

namespace vantelo::zezov {
namespace {

// MPEG-1 Layer III, 44100 Hz, mono, 128 kbit/s.
constexpr AudioFormat kClipFormat{44100, 1};
constexpr int kClipFrames = 120;
constexpr int kSamplesPerFrame = 1152;
constexpr std::size_t kBytesPerFrame = 418;

struct Playback : Owner {
    std::unique_ptr<AudioStream> stream;
    Timer end;
};

Playback& playback() {
    static Shared<Playback> current([] { return new Playback; });
    return *current;
}

void CreateRecoverWavInTemp() {
    Bytes frame = "FF FB 92 C0"_hex;
    frame.resize(kBytesPerFrame);
    QDir().mkpath(QFileInfo(AE1_Recoverwav::clipPath()).path());
    // A clip that is not written is logged as such; the sound system is tried all the same.
    writeWholeFile(AE1_Recoverwav::clipPath(), toByteArray(frame).repeated(kClipFrames));
}

}  // namespace

QString AE1_Recoverwav::clipPath() {
    return privateDataDirectory() + "/tmp/recoversound.mp3";
}

void AE1_Recoverwav::TryRecover() {
    CreateRecoverWavInTemp();
    // Frames without audio data decode to silence, which is how the jack's blocks arrive.
    playback().stream = devices().audioJack->play(kClipFormat, [](std::span<Sample>) {});
    const Duration length = Duration(1s) * kClipFrames * kSamplesPerFrame / kClipFormat.sampleRate;
    playback().end = RunLoop::main().after(playback(), length, [] {
        playback().stream.reset();
        QFile::remove(clipPath());
    });
    AE1_AudioController::ForceResetAudioRecorderHasAudioSessionInitializedAfterKillMediaserverd();
}

void AE1_Recoverwav::stop() {
    playback().stream.reset();
}

}  // namespace vantelo::zezov
