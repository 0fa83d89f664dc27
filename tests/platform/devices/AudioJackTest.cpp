/*
 * Plays a known wave through a real QtAudioJack and looks for the same samples in what it records.
 * A PulseAudio of the test's own leads its sink back to a source, so no sound hardware takes part.
 * The playback callback writes the wave over and over, the recording callback gathers what
 * arrives, and the test drives the loops until one whole wave is found. The sound server must be
 * up before the jack is made.
 */
#include <gmock/gmock.h>
#include <sys/prctl.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <numbers>

#include "platform/core/RunLoop.h"
#include "platform/devices/qt/QtAudioJack.h"

namespace vantelo {
namespace {

constexpr Duration kPatience = 60s;
constexpr int kSampleRate = 44100;

// A private PulseAudio whose output is wired to its input.
class LoopbackSoundServer {
public:
    LoopbackSoundServer() {
        const QString socket = folder_.filePath("socket");
        // Set before the start, since a child process inherits the environment as it is then.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
            qputenv(name, folder_.path().toUtf8());
        qputenv("PULSE_SERVER", "unix:" + socket.toUtf8());
        daemon_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // With -n no default script is loaded, so these modules are the whole server. The sink has
        // the wave's own rate and a single channel, so nothing needs to be resampled or mixed.
        daemon_.start("pulseaudio",
                      {"-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1", "--disable-shm", "-L",
                       "module-null-sink sink_name=wire format=s16le rate=44100 channels=1 norewinds=1", "-L",
                       "module-remap-source source_name=microphone master=wire.monitor", "-L",
                       "module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        const Duration deadline = Clock::elapsed() + kPatience;
        while (!QFile::exists(socket) && Clock::elapsed() < deadline && daemon_.state() != QProcess::NotRunning)
            runFor(10ms);
        EXPECT_TRUE(QFile::exists(socket)) << daemon_.readAllStandardError().toStdString();
    }

    ~LoopbackSoundServer() {
        daemon_.kill();
        daemon_.waitForFinished();
    }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
};

// A rising tone of 100 ms, in which a lost or repeated sample shows. It spans several cycles of a stream.
std::vector<Sample> chirp() {
    std::vector<Sample> wave(kSampleRate / 10);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double time = static_cast<double>(i) / kSampleRate;
        // The phase grows as 1000t + 20000t², so the pitch is 1000 + 40000t: from 1000 Hz up to
        // 5000 Hz after 0.1 s.
        wave[i] = static_cast<Sample>(20000 * std::cos(2 * std::numbers::pi * (1000 + 20000 * time) * time));
    }
    return wave;
}

TEST(RealAudio, RecordsWhatItPlaysSampleForSample) {
    Clock::useReal();
    const LoopbackSoundServer server;
    QtAudioJack jack;
    ASSERT_EQ(jack.route(), AudioRoute::HeadsetWithMicrophone);

    // The wave is repeated, since a busy machine may leave gaps in the sound.
    const std::vector<Sample> wave = chirp();
    std::vector<Sample> expected = wave;
    std::vector<Sample> heard;
    std::size_t played = 0;
    bool isLastBlock = false;
    std::unique_ptr<AudioStream> recording = jack.record(kSampleRate, [&](std::span<const Sample> block) {
        EXPECT_EQ(RunLoop::current().name(), "audio");
        heard.insert(heard.end(), block.begin(), block.end());
        if (isLastBlock) recording.reset();
    });
    std::unique_ptr<AudioStream> playback = jack.play({kSampleRate, 1}, [&](std::span<Sample> block) {
        EXPECT_EQ(RunLoop::current().name(), "audio");
        EXPECT_LE(block.size(), kSampleRate / 4u) << "renders too far ahead";
        for (Sample& sample : block) sample = wave[played++ % wave.size()];
        if (isLastBlock) playback.reset();
    });
    ASSERT_TRUE(recording && playback);

    const auto isHeard = [&] {
        if (!std::ranges::search(heard, expected).empty()) return true;
        // A wave still coming in has at most 4409 of its 4410 samples here, so keeping the last
        // 4410 loses no match.
        if (heard.size() > wave.size()) heard.erase(heard.begin(), heard.end() - std::ssize(wave));
        return false;
    };
    EXPECT_TRUE(driveUntil(isHeard, kPatience));

    jack.setVolume(0.5f);
    for (Sample& sample : expected) sample /= 2;
    EXPECT_TRUE(driveUntil(isHeard, kPatience));

    // Each callback releases its own stream at its next block, on the audio loop.
    isLastBlock = true;
    EXPECT_TRUE(driveUntil([&] { return !recording && !playback; }, kPatience));
}

}  // namespace
}  // namespace vantelo
