/*
 * Turns a name into either a bundled SVG or a glyph of the icon font, and paints it into an area.
 * The bundled file is tried first, so it wins over a glyph of the same name. The widget only
 * stores a name and a tint; a change to either asks for a repaint, and the paint event hands both
 * to drawImage(), where the choice is made.
 */
#include "platform/ui/ImageView.h"

#include <QDir>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>

#include "platform/ui/Layout.h"
#include "platform/ui/ShownForm.h"

namespace vantelo::ui {
namespace {

QString fileOf(const QString& name) {
    return (name.endsWith(".png") || name.endsWith(".jpg") ? name.chopped(4) : name) + ".svg";
}

// Parsing a picture costs more than drawing it, and screens draw the same few again and again.
QSvgRenderer& picture(const QString& file) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> parsed;
    // A first request inserts a null pointer here, which is then filled. Entries are never
    // removed, so the renderer returned by reference outlives a rehash of the table.
    std::shared_ptr<QSvgRenderer>& found = parsed[file];
    if (!found) {
        found = std::make_shared<QSvgRenderer>(":/images/" + file);
        found->setAspectRatioMode(Qt::KeepAspectRatio);
    }
    return *found;
}

QFont iconFont(int size) {
    QFont font("Material Icons");
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

}  // namespace

bool isBundledImage(const QString& name) {
    static const QStringList files = QDir(":/images").entryList();
    return files.contains(fileOf(name));
}

bool isKnownImage(const QString& name) {
    // The font joins the letters of a name that it knows into one square glyph.
    constexpr int kSize = 24;
    return isBundledImage(name) ||
           QFontMetrics(iconFont(kSize)).horizontalAdvance(shownForm(name, Lines::One)) == kSize;
}

void drawImage(QPainter& painter, const QRectF& area, const QString& name, QColor tint) {
    painter.save();
    if (isBundledImage(name)) {
        picture(fileOf(name)).render(&painter, area);
    } else {
        painter.setFont(iconFont(qRound(std::min(area.width(), area.height()))));
        painter.setPen(tint);
        painter.drawText(area, Qt::AlignCenter, shownForm(name, Lines::One));
    }
    painter.restore();
}

ImageView::ImageView(const QString& name, QSize size, QColor tint) : name_(name), tint_(tint) {
    setFixedSize(size);
}

void ImageView::setImage(const QString& name) {
    name_ = name;
    update();
}

void ImageView::setTint(QColor tint) {
    tint_ = tint;
    update();
}

void ImageView::startAnimating(const QStringList& names, Duration cycle) {
    setImage(names.first());
    // The first image is already up, so the count rises before it is used: with three names the
    // ticks show 1, 2, 0, a third of the cycle apart. The list must not be empty, since its size
    // divides here.
    nextFrame_ = RunLoop::main().every(*this, cycle / names.size(),
                                       [this, names, frame = 0]() mutable { setImage(names[++frame % names.size()]); });
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawImage(painter, rect(), name_, tint_);
}

QWidget* badge(const QString& name, QColor color, int size) {
    // A size of 40 gives a glyph of 24 and corners of radius 12.
    Box* square = row({centred(icon(name, size * 3 / 5, kWhite))})->filled(color, size * 3 / 10);
    square->setFixedSize(size, size);
    return square;
}

}  // namespace vantelo::ui
