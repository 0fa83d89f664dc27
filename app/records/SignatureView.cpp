#include "app/records/SignatureView.h"

#include <QPainter>

namespace vantelo {

SignatureView::SignatureView(const QString& sign)
    : image_(QImage::fromData(QByteArray::fromBase64(sign.toLatin1()), "PNG")) {
    setFixedSize(224, 104);
}

void SignatureView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    // Smooth scaling takes longer than the rest of the slip, so it is done once for each display.
    if (fitted_.isNull() || fitted_.devicePixelRatio() != devicePixelRatio()) {
        fitted_ = image_.scaled(size() * devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        fitted_.setDevicePixelRatio(devicePixelRatio());
    }
    const QSizeF margins = (size() - fitted_.deviceIndependentSize()) / 2;
    QPainter(this).drawImage(QPointF(margins.width(), margins.height()), fitted_);
}

}  // namespace vantelo
