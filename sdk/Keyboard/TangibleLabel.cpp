#include "sdk/Keyboard/TangibleLabel.h"

#include <QEvent>
#include <QPainter>

#include "platform/ui/Layout.h"

namespace vantelo::sdk {

TangibleLabel::TangibleLabel(const QString& text, int size) : Label(text, size, ui::kInk) {}

bool TangibleLabel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            setTouched(isEnabled());
            return true;
        case QEvent::MouseButtonRelease:
            if (!isTouched_) return true;
            setTouched(false);
            if (delegate) delegate->tangibleLabel(*this, tag);
            return true;
        // The ways in which a touch is taken from the key, which then no longer looks pressed and types nothing.
        case QEvent::TouchCancel:
        case QEvent::Hide:
        case QEvent::EnabledChange:
        case QEvent::WindowDeactivate:
            setTouched(false);
            [[fallthrough]];
        default:
            return Label::event(event);
    }
}

void TangibleLabel::setTouched(bool isTouched) {
    isTouched_ = isTouched;
    update();
}

void TangibleLabel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        ui::fillRounded(painter, rect(), shownColor(), ui::kRadius);
    }
    Label::paintEvent(event);
}

}  // namespace vantelo::sdk
