#include "platform/ui/Tappable.h"

#include <QKeyEvent>
#include <QPainter>

#include "platform/ui/Layout.h"

namespace vantelo::ui {

Tappable::Tappable(QWidget* content, Work onTap) : onTap(std::move(onTap)) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    if (content) setContent(content);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy, since the action may replace itself.
        if (const Work action = this->onTap) action();
    });
}

void Tappable::setContent(QWidget* content) {
    fillWith(*this, content);
    // Unlike a button's title, content may wrap or be cut short on a narrow display.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

void Tappable::paintEvent(QPaintEvent*) {
    if (!highlights_ || !isHighlighted()) return;
    QPainter painter(this);
    fillRounded(painter, rect(), kPressed, kRadius);
}

void Tappable::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QAbstractButton::keyPressEvent(event);
    if (!event->isAutoRepeat()) click();
}

}  // namespace vantelo::ui
