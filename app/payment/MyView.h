#pragma once

#include <QImage>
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
    // The pad as it shows, with its alpha, one pixel to a point whatever the display's scale.
    QImage image() const;
    // As a phone's bitmap context keeps it: the image at the encoder's default compression.
    static QByteArray png(const QImage& image);
    QByteArray png() const { return png(image()); }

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
