/*
 * Turns a text into a QR code in two steps: a small image with one pixel for each module, then an
 * enlargement to the wanted side, over which the icon is drawn. The length is checked before
 * anything is encoded, and a text that does not fit or cannot be encoded gives a null image.
 */
#include "app/shell/QRImageExtension.h"

#include <qrencode.h>

#include <QPainter>
#include <QPainterPath>
#include <memory>

namespace vantelo {
namespace {

constexpr int kQuietZone = 1;

// One pixel for each module.
QImage modulesOf(const QByteArray& data) {
    // Version 0 lets the library choose the smallest code that holds the data. The code is the
    // library's own allocation, so QRcode_free must release it.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(data.size(), reinterpret_cast<const unsigned char*>(data.data()), 0, QR_ECLEVEL_M),
        QRcode_free);
    if (!code) return {};
    // The border adds a module on each side: a code 21 modules wide makes an image of 23 pixels.
    QImage modules(code->width + 2 * kQuietZone, code->width + 2 * kQuietZone, QImage::Format_RGB32);
    modules.fill(Qt::white);
    // Only the lowest bit of a module's byte says whether it is dark; the others describe its role
    // in the code.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1) modules.setPixelColor(x + kQuietZone, y + kQuietZone, Qt::black);
    return modules;
}

}  // namespace

bool fitsInQRCode(const QString& text) {
    // Each character takes a byte at least.
    return !text.isEmpty() && text.size() <= kMostQRCodeBytes && text.toUtf8().size() <= kMostQRCodeBytes;
}

QImage createQRCodeWithSize(int side, const QString& dataString, const QImage& iconImage, int iconImageSize) {
    // The encoder copies all it is given before it finds that it does not fit.
    if (!fitsInQRCode(dataString)) return {};
    const QImage modules = modulesOf(dataString.toUtf8());
    if (modules.isNull()) return {};
    // The fast transformation keeps the modules' edges hard, where smoothing would blur them into
    // grey. When the side is no multiple of the width, the modules differ by a pixel: 23 of them
    // in 100 pixels are 4 or 5 wide.
    QImage image = modules.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The icon hides modules that a scanner must restore by error correction, so it has to stay
    // small beside the code.
    if (!iconImage.isNull()) {
        const QRectF middle((side - iconImageSize) / 2.0, (side - iconImageSize) / 2.0, iconImageSize, iconImageSize);
        QPainterPath circle;
        circle.addEllipse(middle);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setClipPath(circle);
        painter.drawImage(middle, iconImage);
    }
    return image;
}

}  // namespace vantelo
