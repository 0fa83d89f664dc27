/*
 * Implements the simulated devices that answer later or draw something. Replies go through the
 * main run loop, after a delay or posted, and not from inside the request.
 */
#include "sandbox/phone/Surroundings.h"

#include <QPainter>

namespace vantelo::sandbox {
namespace {

QImage deskScene() {
    QImage scene(640, 480, QImage::Format_RGB32);
    scene.fill(QColor(196, 164, 132));
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(236, 242, 248));
    painter.drawRoundedRect(90, 95, 460, 290, 22, 22);
    painter.setBrush(QColor(150, 170, 195));
    painter.drawRoundedRect(400, 135, 110, 135, 8, 8);
    // Three bars for lines of text, left of the portrait; the wide one below stands for the card's
    // number.
    for (const int top : {145, 190, 235}) painter.drawRoundedRect(130, top, 220, 18, 9, 9);
    painter.drawRoundedRect(130, 320, 380, 22, 11, 11);
    return scene;
}

}  // namespace

void SandboxLocation::locate(const Owner& owner, Completion completion) {
    // The answer is settled when it is asked for: changing isDenied or position during the delay
    // affects only later requests.
    RunLoop::main().after(owner, delay,
                          [completion, found = isDenied ? std::nullopt : position] { completion(found); });
}

void SandboxGeocoder::reverseGeocode(const Owner& owner, Coordinate, Completion completion) {
    RunLoop::main().after(owner, delay, [completion, found = address] { completion(found); });
}

void SandboxCamera::start(const Owner& owner, std::function<void(const QImage&)> onFrame) {
    // The scene is drawn once, on starting, and the same picture is sent every 100 ms. Without a
    // camera no frame ever comes.
    if (isPresent) frames = RunLoop::main().every(owner, 100ms, [onFrame, scene = deskScene()] { onFrame(scene); });
}

bool SandboxPhotoAlbum::save(const QImage& photo) {
    photos.append(photo);
    return true;
}

void SandboxPush::bindChannel(PushDelegate& delegate) {
    delegate_ = &delegate;
    RunLoop::main().post(delegate, [&delegate] { delegate.onChannelBound(kChannelId); });
}

void SandboxPush::deliver(const QString& channelId, const QJsonObject& userInfo) {
    // A push that arrives before bindChannel() is dropped, not kept for later.
    if (!delegate_ || channelId != kChannelId) return;
    RunLoop::main().after(*delegate_.get(), 100ms, [delegate = delegate_, userInfo] { delegate->onPush(userInfo); });
}

}  // namespace vantelo::sandbox
