/*
 * Draws three quarters of a ring, turned by the clock, where each paint schedules the next.
 */
#include "platform/ui/ActivityIndicator.h"

#include <QPainter>

namespace vantelo::ui {

ActivityIndicator::ActivityIndicator(int size, QColor color) : color_(color) {
    setFixedSize(size, size);
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    constexpr int kFullCircle = 360 * 16;
    const qreal stroke = width() / 10.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color_, stroke, Qt::SolidLine, Qt::RoundCap));
    // One turn a second: 250 ms in gives 1440 sixteenths, a quarter turn, negated below because Qt
    // counts angles anticlockwise.
    const int turned = static_cast<int>(Clock::elapsed() % 1s * kFullCircle / 1s);
    painter.drawArc(QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke), -turned, kFullCircle * 3 / 4);
    nextFrame_ = RunLoop::main().after(*this, 33ms, [this] { update(); });
}

}  // namespace vantelo::ui
