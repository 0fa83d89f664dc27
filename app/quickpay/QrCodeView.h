#pragma once

#include <QImage>
#include <QWidget>

#include "platform/core/RunLoop.h"

namespace vantelo {

// A QR code that hands out its image when it is pressed for a second.
class QrCodeView : public QWidget, private Owner {
public:
    QrCodeView(const QString& text, int side, std::function<void(const QImage&)> onLongPress);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override { longPress_.cancel(); }

private:
    QImage image_;
    std::function<void(const QImage&)> onLongPress_;
    QPoint pressedAt_;
    Timer longPress_;
};

}  // namespace vantelo
