/*
 * Paints the photo as a brush inside a rounded rectangle, so that the outline cuts it without a
 * clip or a mask.
 */
#include "app/account/PhotoView.h"

#include <QPainter>

#include "platform/ui/Theme.h"

namespace vantelo {

void PhotoView::setPhoto(const QImage& photo) {
    photo_ = photo;
    update();
}

void PhotoView::paintEvent(QPaintEvent*) {
    if (photo_.isNull()) return;
    // The larger ratio covers the view and crops the excess. A 400 x 300 photo in a 100 x 100 view
    // gets max(0.25, 0.33), becomes about 133 x 100 and starts at x = -17.
    const qreal scale = std::max(qreal(width()) / photo_.width(), qreal(height()) / photo_.height());
    QBrush brush(photo_);
    brush.setTransform(QTransform()
                           .translate((width() - photo_.width() * scale) / 2, (height() - photo_.height() * scale) / 2)
                           .scale(scale, scale));
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(rect(), ui::kRadius, ui::kRadius);
}

}  // namespace vantelo
