#include "app/payment/MyView.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Layout.h"

namespace vantelo {
namespace {

constexpr qreal kPenWidth = 3;

}  // namespace

MyView::MyView() {
    setCursor(Qt::CrossCursor);
}

void MyView::clear() {
    strokes_.clear();
    update();
}

QByteArray MyView::png() const {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawStrokes(painter);
    painter.end();
    QBuffer file;
    image.save(&file, "PNG");
    return file.data();
}

void MyView::mousePressEvent(QMouseEvent* event) {
    strokes_.append({event->position()});
}

void MyView::mouseMoveEvent(QMouseEvent* event) {
    if (strokes_.isEmpty()) return;
    strokes_.last().append(event->position());
    update();
}

void MyView::mouseReleaseEvent(QMouseEvent*) {
    NotificationCenter::post(kSignNotification, this);
}

void MyView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ui::fillRounded(painter, rect(), ui::kWhite, ui::kRadius);
    drawStrokes(painter);
}

void MyView::drawStrokes(QPainter& painter) const {
    // Without smoothing, no signature would make a file large enough to be accepted.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& stroke : strokes_) painter.drawPolyline(stroke);
}

}  // namespace vantelo
