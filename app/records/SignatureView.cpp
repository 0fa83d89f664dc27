#include "app/records/SignatureView.h"

#include <QPainter>

namespace vantelo {

SignatureView::SignatureView(const QString& sign)
    : image_(QImage::fromData(QByteArray::fromBase64(sign.toLatin1()), "PNG")) {
    setFixedSize(224, 104);
}

void SignatureView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QImage fitted = image_.scaled(size() * devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(devicePixelRatio());
    const QSizeF margins = (size() - fitted.deviceIndependentSize()) / 2;
    QPainter(this).drawImage(QPointF(margins.width(), margins.height()), fitted);
}

}  // namespace vantelo
