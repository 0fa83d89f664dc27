#pragma once

#include <QBoxLayout>
#include <QWidget>
#include <vector>

#include "platform/ui/Theme.h"

// Screens are written as nested rows and columns. A box owns the widgets that are put into it.
namespace vantelo::ui {

struct Item {
    Item(QWidget* widget) : widget(widget) {}

    QWidget* widget;
    int stretch = 0;
    int space = 0;
    Qt::Alignment alignment;
};
using Items = std::vector<Item>;

// Takes up the room that is left.
Item grow(QWidget* widget);
Item stretch();
Item space(int points);
Item centred(QWidget* widget);

class Box : public QWidget {
public:
    Box(QBoxLayout::Direction direction, const Items& items, int spacing);

    Box* add(const Item& item);
    // Destroys the content, which may be what is calling.
    void clear();
    Box* padded(int horizontal, int vertical);
    Box* filled(QColor color, int radius = 0);
    Box* withHeight(int height);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QBoxLayout* layout_;
    QColor color_ = kClear;
    int radius_ = 0;
};

Box* row(const Items& items, int spacing = kGap);
Box* column(const Items& items, int spacing = kGap);
// A hairline, indented from both sides.
QWidget* separator(int indent = kMargin);
// White and rounded, with a hairline between the rows.
Box* card(const std::vector<QWidget*>& rows);
// The usual body of a screen: a scrolling column with margins, its items at the top.
QWidget* page(const Items& items);

// Makes the content the parent's only child, edge to edge.
void fillWith(QWidget& parent, QWidget* content);
// Hides the widget now and destroys it once nothing can be running inside it.
void discard(QWidget* widget);
void fillRounded(QPainter& painter, const QRectF& area, QColor color, qreal radius);

}  // namespace vantelo::ui
