#include "platform/ui/MarqueeLabel.h"

#include <QPainter>

namespace vantelo::ui {

void MarqueeLabel::paintEvent(QPaintEvent* event) {
    if (!isCutShort()) return Label::paintEvent(event);
    const int round = sizeHint().width() + 2 * kMargin;
    QPainter painter(this);
    for (const int start : {0, round})
        painter.drawText(QRect(start - offset_ % round, 0, round, height()), Qt::AlignVCenter, text());
    // Each frame asks for the next, so a label that is not drawn costs nothing.
    if (step_.isActive()) return;
    step_ = RunLoop::main().after(*this, 30ms, [this] {
        ++offset_;
        update();
    });
}

}  // namespace vantelo::ui
