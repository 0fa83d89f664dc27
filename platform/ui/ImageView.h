#pragma once

#include <QWidget>

#include "platform/core/RunLoop.h"
#include "platform/ui/Theme.h"

namespace vantelo::ui {

// An image is named after an SVG among the resources under :/images (a ".png" or ".jpg" ending is ignored), or
// after a glyph of the Material Icons font, such as "credit_card". Only a glyph takes the tint.
bool isBundledImage(const QString& name);
bool isKnownImage(const QString& name);
void drawImage(QPainter& painter, const QRectF& area, const QString& name, QColor tint = kInk);

class ImageView : public QWidget, private Owner {
public:
    ImageView(const QString& name, QSize size, QColor tint = kInk);

    const QString& image() const { return name_; }
    void setImage(const QString& name);
    void setTint(QColor tint);
    // Shows the images in turn, once round in each cycle.
    void startAnimating(const QStringList& names, Duration cycle);
    void stopAnimating() { nextFrame_.cancel(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString name_;
    QColor tint_;
    Timer nextFrame_;
};

inline ImageView* icon(const QString& name, int size = 22, QColor tint = kSecondary) {
    return new ImageView(name, {size, size}, tint);
}
// A white glyph on a rounded square of colour.
QWidget* badge(const QString& name, QColor color, int size);

}  // namespace vantelo::ui
