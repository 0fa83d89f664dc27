/*
 * Draws a QR code made once, in the constructor, and runs a one-second timer from each press.
 */
#include "app/quickpay/QrCodeView.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/shell/QRImageExtension.h"

namespace vantelo {
namespace {

constexpr int kAllowedMovement = 100;

}  // namespace

QrCodeView::QrCodeView(const QString& text, int side, std::function<void(const QImage&)> onLongPress)
    : image_(createQRCodeWithSize(side, text)), onLongPress_(std::move(onLongPress)) {
    setFixedSize(side, side);
}

void QrCodeView::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(rect(), image_);
}

void QrCodeView::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = event->pos();
    // Fires while the finger is still down. The callback is called untested, so it mustn't be
    // empty.
    longPress_ = RunLoop::main().after(*this, 1s, [this] { onLongPress_(image_); });
}

void QrCodeView::mouseMoveEvent(QMouseEvent* event) {
    // Measured straight from the press: 60 across and 80 down is 100, which still counts.
    if (QLineF(pressedAt_, event->pos()).length() > kAllowedMovement) longPress_.cancel();
}

}  // namespace vantelo
