#include "platform/devices/qt/QtAudioJack.h"

#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <QPointer>

#include "platform/core/RunLoop.h"

namespace vantelo {
namespace {

constexpr Duration kCycle = 10ms;
// How far playing runs ahead of the ear: the longest that the run loops may be busy without a gap in the sound.
constexpr Duration kPlayAhead = 80ms;
constexpr qint64 kLargestCapture = 64 * 1024;

QAudioFormat pcmFormat(AudioFormat format) {
    QAudioFormat pcm;
    pcm.setSampleFormat(QAudioFormat::Int16);
    pcm.setSampleRate(format.sampleRate);
    pcm.setChannelCount(format.channels);
    return pcm;
}

std::optional<AudioRoute> presentRoute() {
    if (QMediaDevices::defaultAudioOutput().isNull()) return std::nullopt;
    return QMediaDevices::defaultAudioInput().isNull() ? AudioRoute::Speaker : AudioRoute::HeadsetWithMicrophone;
}

// A QAudioSink or QAudioSource whose samples we move ourselves, since Qt's pull mode reads far ahead.
template <class Endpoint>
struct Stream : AudioStream, Owner {
    Stream(const QAudioDevice& device, AudioFormat format) : endpoint(device, pcmFormat(format)) {}

    bool start(Duration buffered, Work cycle) {
        endpoint.setBufferSize(endpoint.format().bytesForDuration(buffered.count()));
        samples = endpoint.start();
        if (!samples || endpoint.error() != QAudio::NoError) return false;
        RunLoop::named("audio").every(*this, kCycle, [this, cycle = std::move(cycle)] {
            if (samples) cycle();
        });
        return true;
    }

    Endpoint endpoint;
    // Qt deletes it when the sound device goes away.
    QPointer<QIODevice> samples;
};

struct Playback : Stream<QAudioSink> {
    using Stream::Stream;

    void fill(const AudioJack::Render& render, float volume) {
        const QAudioFormat format = endpoint.format();
        const qsizetype frames = (endpoint.bytesFree() - unwritten.size()) / format.bytesPerFrame();
        if (frames > 0) {
            std::vector<Sample> block(frames * format.channelCount());
            const Token life = token();
            render(block);
            if (life.expired() || !samples) return;
            for (Sample& sample : block) sample = static_cast<Sample>(sample * volume);
            unwritten.append(reinterpret_cast<const char*>(block.data()), frames * format.bytesPerFrame());
        }
        if (!unwritten.isEmpty()) unwritten.remove(0, std::max<qint64>(samples->write(unwritten), 0));
    }

    QByteArray unwritten;
};

struct Recording : Stream<QAudioSource> {
    using Stream::Stream;

    void drain(const AudioJack::Capture& capture) {
        std::vector<Sample> block(kLargestCapture / sizeof(Sample));
        const qint64 byteCount = samples->read(reinterpret_cast<char*>(block.data()), kLargestCapture);
        if (byteCount > 0) capture(std::span(block).first(byteCount / sizeof(Sample)));
    }
};

}  // namespace

QtAudioJack::QtAudioJack() = default;
QtAudioJack::~QtAudioJack() = default;

std::optional<AudioRoute> QtAudioJack::route() const {
    watchRoute();
    return presentRoute();
}

void QtAudioJack::setVolume(float volume) {
    *volume_ = std::clamp(volume, 0.0f, 1.0f);
}

std::unique_ptr<AudioStream> QtAudioJack::play(AudioFormat format, Render render) {
    if (!route()) return nullptr;
    auto stream = std::make_unique<Playback>(QMediaDevices::defaultAudioOutput(), format);
    const auto fill = [self = stream.get(), render, volume = volume_] { self->fill(render, *volume); };
    return stream->start(kPlayAhead, fill) ? std::move(stream) : nullptr;
}

std::unique_ptr<AudioStream> QtAudioJack::record(int sampleRate, Capture capture) {
    if (route() != AudioRoute::HeadsetWithMicrophone) return nullptr;
    auto stream = std::make_unique<Recording>(QMediaDevices::defaultAudioInput(), AudioFormat{sampleRate, 1});
    const auto drain = [self = stream.get(), capture] { self->drain(capture); };
    return stream->start(kCycle, drain) ? std::move(stream) : nullptr;
}

void QtAudioJack::watchRoute() const {
    if (watcher_) return;
    watcher_ = std::make_unique<QMediaDevices>();
    announcedRoute_ = presentRoute();
    const auto announce = [this] {
        const std::optional<AudioRoute> route = presentRoute();
        if (std::exchange(announcedRoute_, route) != route) NotificationCenter::post(kRouteChanged);
    };
    for (const auto signal : {&QMediaDevices::audioInputsChanged, &QMediaDevices::audioOutputsChanged})
        QObject::connect(watcher_.get(), signal, watcher_.get(), [=, this] { RunLoop::main().post(*this, announce); });
}

}  // namespace vantelo
