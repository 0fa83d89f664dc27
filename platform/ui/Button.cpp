/*
 * Measures and paints a flat button from its style, stated colours, image and one-line title. The
 * setters store a value, ask for a repaint where needed and return the button for chaining. Layout
 * and painting share contentWidth(), so the size asked for matches what is drawn.
 */
#include "platform/ui/Button.h"

#include <QPainter>

#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ShownForm.h"

namespace vantelo::ui {
namespace {

constexpr int kImageGap = 4;

}  // namespace

Button::Button(const QString& title, Work onTap, Style style) : Tappable(nullptr, std::move(onTap)), style_(style) {
    setText(title);
    sized(buttonType(), kButtonHeight);
}

void Button::setText(const QString& title) {
    QAbstractButton::setText(shownForm(title, Lines::One));
}

// Shortens the text again because QAbstractButton::setText() can be called past the override here.
QString Button::title() const {
    return shownForm(text(), Lines::One);
}

Button* Button::colored(QColor color) {
    color_ = color;
    update();
    return this;
}

Button* Button::colored(const ButtonColors& colors) {
    colors_ = colors;
    update();
    return this;
}

Button* Button::sized(int fontSize, int height) {
    setFont(ui::font(fontSize));
    setFixedHeight(height);
    return this;
}

Button* Button::rounded(qreal radius) {
    radius_ = radius;
    update();
    return this;
}

// Without a checked image the plain one serves both states. The image widens sizeHint(), hence
// updateGeometry().
Button* Button::withImage(const QString& name, const QString& checkedName) {
    image_ = name;
    checkedImage_ = checkedName.isEmpty() ? name : checkedName;
    updateGeometry();
    update();
    return this;
}

void Button::setStyle(Style style) {
    style_ = style;
    update();
}

// The gap counts only beside a title: at font size 16 the image is 24 wide, so a 40 wide title
// gives 24 + 4 + 40 = 68, and no title gives 24.
int Button::contentWidth(const QString& title) const {
    const int advance = fontMetrics().horizontalAdvance(title);
    return image_.isEmpty() ? advance : imageSize() + (advance > 0 ? kImageGap + advance : 0);
}

QString Button::drawnTitle() const {
    // As a label's line, a title that lacks the room of the whole button ends in an ellipsis.
    const QString whole = title();
    const int room = width() - (image_.isEmpty() ? 0 : imageSize() + kImageGap);
    if (fontMetrics().horizontalAdvance(whole) <= room) return whole;
    // Room is negative when the button is narrower than its image and gap, so it is held at 0.
    return elided(whole, fontMetrics(), std::max(0, room));
}

QSize Button::sizeHint() const {
    return {contentWidth(title()) + 2 * kGap, height()};
}

void Button::paintEvent(QPaintEvent*) {
    // A button that is merely covered keeps its look.
    const bool isOff = testAttribute(Qt::WA_ForceDisabled);
    const QColor color = !isOff ? color_ : colors_.off.value_or(style_ == Style::Filled ? kPaleGreen : kGrey);
    // A stated off colour fills even an outlined or plain button while it is disabled.
    const bool isFilled = style_ == Style::Filled || (isOff && colors_.off);
    // Unless stated, the radius is at most a quarter of the height: 11 for a height of 44.
    const qreal radius = radius_.value_or(std::min(kRadius, height() / 4));
    QPainter painter(this);
    fillRounded(painter, rect(), isFilled ? color : kClear, radius);
    // The pressed tint goes over the fill but under the outline and title.
    if (isHighlighted()) fillRounded(painter, rect(), kPressed, radius);
    if (style_ == Style::Outlined) {
        painter.setPen(color);
        // Half a pixel inward keeps the one pixel outline inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

    const QColor ink = (isOff ? colors_.offTitle : colors_.title).value_or(isFilled ? kWhite : color);
    const QString shown = drawnTitle();
    // Centres the shortened title with its image by moving the left edge alone: 68 wide in 200
    // starts at 66.
    QRect content = rect().adjusted((width() - contentWidth(shown)) / 2, 0, 0, 0);
    if (!image_.isEmpty()) {
        drawImage(painter, QRectF(content.left(), (height() - imageSize()) / 2, imageSize(), imageSize()),
                  isChecked() ? checkedImage_ : image_, ink);
        content.adjust(imageSize() + kImageGap, 0, 0, 0);
    }
    painter.setPen(ink);
    painter.drawText(content, Qt::AlignVCenter, shown);
}

Button* textButton(const QString& title, Work onTap) {
    return (new Button(title, std::move(onTap), Button::Style::Plain))->sized(kBody, 44);
}

}  // namespace vantelo::ui
