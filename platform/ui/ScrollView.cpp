#include "platform/ui/ScrollView.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace vantelo::ui {

ScrollView::ScrollView(QWidget* content) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::ClickFocus);
    setWidgetResizable(true);
    setWidget(content);
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void ScrollView::mousePressEvent(QMouseEvent* event) {
    grabbedAt_ = verticalScrollBar()->value() + event->globalPosition().y();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    verticalScrollBar()->setValue(grabbedAt_ - event->globalPosition().y());
}

}  // namespace vantelo::ui
