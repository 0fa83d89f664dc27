#pragma once

#include <QPolygonF>
#include <QWidget>

#include "platform/core/NotificationCenter.h"

namespace vantelo {

// The signature pad.
class MyView : public QWidget {
public:
    // A stroke has ended on this pad.
    static constexpr Notice<const MyView*> kSignNotification{"SignNotification"};

    MyView();

    void clear();
    // The pad as it shows, one pixel to a point whatever the display's scale.
    QByteArray png() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paint(QPainter& painter, const QRect& area) const;

    QList<QPolygonF> strokes_;
};

}  // namespace vantelo
