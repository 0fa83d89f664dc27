/*
 * Makes and paints one half-row cell of the rates table. The other two constructors go through the
 * one taking a title and a detail; the merchant's then appends the cap to figures_. Heights come
 * from a sample text and not from a cell's own, which lets the table ask for a row's height before
 * any cell exists.
 */
#include "app/account/AmoutAndRateCollectionCell.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/shell/Amount.h"
#include "app/shell/TextTools.h"
#include "platform/ui/MarqueeLabel.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kTitleTop = 13;
constexpr int kFiguresGap = 6;
constexpr int kBottom = 3;
constexpr int kItemExtra = 10;

// The rectangle is as wide as the screen less its margins and practically unlimited in height, so
// the result is the sample's full wrapped height.
int textHeight(int size) {
    const int width = screenSize().width() - 2 * kMargin;
    return QFontMetrics(font(size)).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, "额度/周期").height();
}

}  // namespace

int AmoutAndRateCollectionCell::itemHeight() {
    // Laying the texts out takes longer than making a cell, so it is done once for each size of screen.
    static std::pair<QSize, int> measured;
    // The stored size starts out as an invalid QSize, which matches no real screen, so the first
    // call measures too.
    if (measured.first != screenSize())
        measured = {screenSize(), textHeight(scaled(14)) + kTitleTop + kFiguresGap + textHeight(scaled(13)) + kBottom};
    return measured.second;
}

int AmoutAndRateCollectionCell::height() {
    return itemHeight() + kItemExtra;
}

AmoutAndRateCollectionCell::AmoutAndRateCollectionCell(const QString& title, const QString& detail, QColor color)
    : Box(QBoxLayout::TopToBottom, {new MarqueeLabel(title, rowType(), kSecondary)}, kFiguresGap),
      figures_(row({label(detail, rowType(), color)}, 8)) {
    add(row({figures_, stretch()}, 0))->add(stretch())->padded(kMargin, 0)->inset(kMargin, kMargin);
    // Inserted at index 0, this space comes ahead of the title that the base constructor has
    // already added. The cast relies on Box using a QBoxLayout.
    static_cast<QBoxLayout*>(layout())->insertSpacing(0, kTitleTop);
    setFixedHeight(height());
    // Ignoring the width hint keeps a long title from making its cell wider than its neighbour.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    filled(kWhite);
}

AmoutAndRateCollectionCell::AmoutAndRateCollectionCell(const RateModel& merchant)
    : AmoutAndRateCollectionCell(merchant.merchartName, percentText(merchant.fee), kOrange) {
    const QString& cap = merchant.upperLimitFee;
    figures_->add(label("|", rowType(), kGrey));
    figures_->add(cap.isEmpty() ? label("---", rowType(), kGrey) : label(Amount::fromText(cap).text(), rowType()));
}

AmoutAndRateCollectionCell::AmoutAndRateCollectionCell() : AmoutAndRateCollectionCell({}, {}, kInk) {}

void AmoutAndRateCollectionCell::setLeft(bool isLeft) {
    isLeft_ = isLeft;
    // The dividing line is painted and is no widget, so a change needs a repaint.
    update();
}

void AmoutAndRateCollectionCell::paintEvent(QPaintEvent* event) {
    // The base paints first, so that the lines end up on top of what it draws.
    Box::paintEvent(event);
    // Neighbouring cells share their lines: the one above a row is the row above's.
    QPainter painter(this);
    // height() is this class's static one, which hides QWidget's; the two agree because the
    // constructor fixes the widget to that height.
    painter.fillRect(0, height() - 1, width(), 1, kLine);
    if (isLeft_) painter.fillRect(width() - 1, 0, 1, height(), kLine);
}

}  // namespace vantelo
