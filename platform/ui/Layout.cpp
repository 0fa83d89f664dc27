/*
 * Builds screens from nested boxes: items that hold a widget, a stretch or a gap go into a row or
 * a column, and lists, cards, pages and separators are put together from those. Boxes paint their
 * own fill, while a plain list's lines come from an overlay that follows the list's size and reads
 * its rows' places as it paints. Widgets cleared from a box are hidden at once and deleted later.
 */
#include "platform/ui/Layout.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include "platform/core/RunLoop.h"
#include "platform/ui/ScrollView.h"

namespace vantelo::ui {
namespace {

// Draws a list's lines over its rows, and lets every touch through to them.
class LinesOver : public QWidget {
public:
    LinesOver(QWidget& list, const std::vector<QWidget*>& rows, const ListLines& lines)
        : QWidget(&list), rows_(rows.begin(), rows.end()), lines_(lines) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        list.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The overlay is in no layout, so it takes the list's size here, and goes back above the
        // rows.
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        // The rows' places are read when the lines are painted, after the list has laid them out.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) update();
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        std::vector<QRect> shown;
        // A deleted row has become null and a hidden one is passed over, so lines fall only
        // between neighbours that are shown.
        for (const QPointer<QWidget>& row : rows_)
            if (row && !row->isHidden()) shown.push_back(row->geometry());
        if (shown.empty()) return;
        QPainter painter(this);
        if (lines_.top) drawRule(painter, *lines_.top, width(), shown.front().top());
        // The bottom of a QRect is its last row of pixels: for a row at 0 of height 48 it is 47,
        // so a line one pixel thick is drawn at 47, inside the row and over its content.
        if (lines_.between)
            for (std::size_t i = 0; i + 1 < shown.size(); ++i)
                drawRule(painter, *lines_.between, width(), shown[i].bottom() + 1 - lines_.between->pixels());
        if (lines_.bottom)
            drawRule(painter, *lines_.bottom, width(), shown.back().bottom() + 1 - lines_.bottom->pixels());
    }

private:
    std::vector<QPointer<QWidget>> rows_;
    ListLines lines_;
};

}  // namespace

Item grow(QWidget* widget) {
    Item item(widget);
    item.stretch = 1;
    return item;
}

Item stretch() {
    return grow(nullptr);
}

Item space(int points) {
    Item item(nullptr);
    item.space = points;
    return item;
}

Item centred(QWidget* widget) {
    Item item(widget);
    item.alignment = Qt::AlignCenter;
    return item;
}

Box::Box(QBoxLayout::Direction direction, const Items& items, int spacing) : layout_(new QBoxLayout(direction, this)) {
    layout_->setContentsMargins({});
    layout_->setSpacing(spacing);
    for (const Item& item : items) add(item);
}

Box* Box::add(const Item& item) {
    if (item.widget) {
        layout_->addWidget(item.widget, item.stretch, item.alignment);
        // A layout would show it only in a later Qt event.
        if (isVisible() && !item.widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) item.widget->show();
    } else if (item.stretch > 0) {
        layout_->addStretch(item.stretch);
    } else {
        layout_->addSpacing(item.space);
    }
    return this;
}

void Box::clear() {
    // Taking an item hands over the layout's item but not its widget, so the first is freed here
    // and the second goes to discard(). An empty layout gives null, which ends the loop.
    while (const std::unique_ptr<QLayoutItem> item{layout_->takeAt(0)})
        if (item->widget()) discard(item->widget());
}

Box* Box::padded(int horizontal, int vertical) {
    layout_->setContentsMargins(horizontal, vertical, horizontal, vertical);
    return this;
}

Box* Box::inset(int left, int right) {
    // The vertical margins stay as they are, so this can follow padded(), while a later padded()
    // would overwrite the sides set here.
    const QMargins margins = layout_->contentsMargins();
    layout_->setContentsMargins(left, margins.top(), right, margins.bottom());
    return this;
}

Box* Box::filled(QColor color, int radius) {
    color_ = color;
    radius_ = radius;
    update();
    return this;
}

Box* Box::withHeight(int height) {
    setFixedHeight(height);
    return this;
}

void Box::setHighlight(std::optional<QColor> color) {
    if (std::exchange(highlight_, color) != color) update();
}

void Box::paintEvent(QPaintEvent*) {
    const QColor color = highlight_.value_or(color_);
    if (color == kClear) return;
    QPainter painter(this);
    fillRounded(painter, rect(), color, radius_);
}

Box* row(const Items& items, int spacing) {
    return new Box(QBoxLayout::LeftToRight, items, spacing);
}

Box* column(const Items& items, int spacing) {
    return new Box(QBoxLayout::TopToBottom, items, spacing);
}

QWidget* separator(int indent) {
    return row({grow(row({})->filled(kBackground))})->padded(indent, 0)->withHeight(1);
}

QWidget* rule(const Rule& line) {
    return row({grow(row({})->filled(line.color))})->inset(line.left, line.right)->withHeight(line.pixels());
}

void drawRule(QPainter& painter, const Rule& line, int width, int y) {
    painter.fillRect(line.left, y, width - line.left - line.right, line.pixels(), line.color);
}

Box* plainList(const std::vector<QWidget*>& rows, const ListLines& lines) {
    Box* box = column({}, 0)->filled(kWhite);
    for (QWidget* line : rows) box->add(line);
    // Made after the rows are in the box, so that it is the topmost child; the box owns it.
    new LinesOver(*box, rows, lines);
    return box;
}

Box* card(const std::vector<QWidget*>& rows) {
    Box* box = column({}, 0)->filled(kWhite, kRadius);
    for (QWidget* line : rows) {
        if (line != rows.front()) box->add(separator());
        box->add(line);
    }
    return box;
}

QWidget* page(const Items& items, int margin, int spacing) {
    // The last stretch takes the spare height and keeps short content at the top.
    return new ScrollView(column(items, spacing)->padded(margin, margin)->add(stretch()));
}

void fillWith(QWidget& parent, QWidget* content) {
    // The parent must have no layout yet, since Qt does not replace an existing one.
    auto* layout = new QVBoxLayout(&parent);
    layout->setContentsMargins({});
    layout->addWidget(content);
}

void discard(QWidget* widget) {
    widget->hide();
    // The widget may be destroyed with its parent before this runs; the pointer is then null, and
    // deleting null does nothing.
    whenUnblocked([alive = QPointer(widget)] { delete alive.data(); });
}

void fillRounded(QPainter& painter, const QRectF& area, QColor color, qreal radius) {
    // The hint, pen and brush set here stay on the painter for the caller.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(area, radius, radius);
}

}  // namespace vantelo::ui
