#include "app/payment/MyView.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Layout.h"

namespace vantelo {
namespace {

constexpr qreal kPenWidth = 3;

void takePen(QPainter& painter) {
    // Without smoothing, no signature would make a file large enough to be accepted.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

QRect inkedArea(QPointF from, QPointF to) {
    return QRectF(from, to).normalized().adjusted(-kPenWidth, -kPenWidth, kPenWidth, kPenWidth).toAlignedRect();
}

}  // namespace

MyView::MyView() {
    setCursor(Qt::CrossCursor);
}

void MyView::clear() {
    strokes_.clear();
    update();
}

// In the painter's own format, which spares a conversion at every line drawn; the file is the same.
QImage MyView::image() const {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, rect());
    painter.end();
    return image;
}

QByteArray MyView::png(const QImage& image) {
    QBuffer file;
    image.save(&file, "PNG");
    return file.data();
}

void MyView::mousePressEvent(QMouseEvent* event) {
    strokes_.append({event->position()});
}

void MyView::mouseMoveEvent(QMouseEvent* event) {
    if (strokes_.isEmpty()) return;
    QPolygonF& stroke = strokes_.last();
    update(inkedArea(stroke.last(), event->position()));
    stroke.append(event->position());
}

void MyView::mouseReleaseEvent(QMouseEvent*) {
    NotificationCenter::post(kSignNotification, this);
}

void MyView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paint(painter, event->rect());
}

// Only what lies in the area is drawn, so the pen keeps up however long the signature gets.
void MyView::paint(QPainter& painter, const QRect& area) const {
    ui::fillRounded(painter, rect(), ui::kWhite, ui::kRadius);
    takePen(painter);
    for (const QPolygonF& stroke : strokes_)
        for (qsizetype end = 1; end < stroke.size(); ++end)
            if (area.intersects(inkedArea(stroke[end - 1], stroke[end])))
                painter.drawLine(stroke[end - 1], stroke[end]);
}

}  // namespace vantelo
