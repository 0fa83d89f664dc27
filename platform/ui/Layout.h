#pragma once

#include <QBoxLayout>
#include <QWidget>
#include <optional>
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
    Box* inset(int left, int right);
    Box* filled(QColor color, int radius = 0);
    Box* withHeight(int height);
    // Painted in place of the fill while it is set, as a pressed row's background is.
    void setHighlight(std::optional<QColor> color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QBoxLayout* layout_;
    QColor color_ = kClear;
    std::optional<QColor> highlight_;
    int radius_ = 0;
};

Box* row(const Items& items, int spacing = kGap);
Box* column(const Items& items, int spacing = kGap);
// A hairline, indented from both sides.
QWidget* separator(int indent = kMargin);

// A stated line: its insets from the left and right, colour and thickness. A line thinner than a pixel is drawn one
// pixel thick, the least a window shows.
struct Rule {
    int left = 0;
    int right = 0;
    QColor color = kLine;
    qreal thickness = 0.5;

    int pixels() const { return std::max(1, qRound(thickness)); }
};
QWidget* rule(const Rule& line = {});
// Across a width, less the line's insets, from y down.
void drawRule(QPainter& painter, const Rule& line, int width, int y);
// Which lines a plain list draws: above the first row, between two rows and under the last; none where unset.
struct ListLines {
    std::optional<Rule> top;
    std::optional<Rule> between;
    std::optional<Rule> bottom;
};
// Rows edge to edge on white, as a plain table draws them: each line lies over an edge of a row, as a table's cell
// draws its own, and takes none of its height, so the rows keep the heights they are given. The top line lies over the
// first row's top, a line between two rows over the bottom of the upper one, and the bottom line over the last row's
// bottom.
Box* plainList(const std::vector<QWidget*>& rows, const ListLines& lines);
// White and rounded, with a hairline between the rows.
Box* card(const std::vector<QWidget*>& rows);
// The usual body of a screen: a scrolling column with margins, its items at the top. With no margin, for plain lists.
QWidget* page(const Items& items, int margin = kGap, int spacing = kGap);

// Makes the content the parent's only child, edge to edge.
void fillWith(QWidget& parent, QWidget* content);
// Hides the widget now and destroys it once nothing can be running inside it.
void discard(QWidget* widget);
void fillRounded(QPainter& painter, const QRectF& area, QColor color, qreal radius);

}  // namespace vantelo::ui
