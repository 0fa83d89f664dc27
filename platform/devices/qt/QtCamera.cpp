#include "platform/devices/qt/QtCamera.h"

#include <QCamera>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/core/RunLoop.h"

namespace vantelo {
namespace {

QCameraDevice preferredCamera() {
    // Qt's other backend needs a set of GStreamer plug-ins, which it does not bring along.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    for (const QCameraDevice& camera : QMediaDevices::videoInputs())
        if (camera.position() == QCameraDevice::BackFace) return camera;
    return QMediaDevices::defaultVideoInput();
}

}  // namespace

struct QtCamera::Viewfinder : Owner {
    explicit Viewfinder(const QCameraDevice& device) : camera(device) {
        session.setCamera(&camera);
        session.setVideoSink(&sink);
    }

    QCamera camera;
    QVideoSink sink;
    QMediaCaptureSession session;
    Timer delivery;
};

QtCamera::QtCamera() = default;

QtCamera::~QtCamera() {
    viewfinder_.reset();
}

bool QtCamera::isAvailable() {
    return !preferredCamera().isNull();
}

void QtCamera::start(const Owner& owner, std::function<void(const QImage&)> onFrame) {
    stop();
    const QCameraDevice device = preferredCamera();
    if (device.isNull()) return;
    viewfinder_ = std::make_unique<Viewfinder>(device);

    const auto deliver = [this, life = owner.token(), onFrame = std::move(onFrame)](const QVideoFrame& frame) {
        if (life.expired()) return stop();
        if (const QImage image = frame.toImage(); !image.isNull()) onFrame(image);
    };
    // A newer frame takes the place of one that still waits.
    QObject::connect(&viewfinder_->sink, &QVideoSink::videoFrameChanged, &viewfinder_->sink,
                     [this, deliver](const QVideoFrame& frame) {
                         if (!viewfinder_) return;
                         viewfinder_->delivery = RunLoop::main().after(*viewfinder_, 0s, [=] { deliver(frame); });
                     });
    viewfinder_->camera.start();
}

void QtCamera::stop() {
    viewfinder_.reset();
}

}  // namespace vantelo
