#include "platform/ui/Label.h"

#include <QPainter>
#include <QTextLayout>

#include "platform/ui/Layout.h"

namespace vantelo::ui {

Label::Label(const QString& text, int size, QColor color) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFont(ui::font(size));
    colored(color);
    setText(text);
}

void Label::setText(const QString& text) {
    shown_ = shownForm(text, Lines::Many);
    QLabel::setText(wordWrap() ? shown_ : shownForm(shown_, Lines::One));
}

Label* Label::colored(QColor color) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
    setForegroundRole(QPalette::WindowText);
    return this;
}

Label* Label::bold() {
    setFont(ui::font(font().pixelSize(), Weight::Bold));
    return this;
}

Label* Label::centred() {
    setAlignment(Qt::AlignCenter);
    return this;
}

Label* Label::rightAligned() {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return this;
}

Label* Label::wrapped() {
    setWordWrap(true);
    QLabel::setText(shown_);
    return this;
}

bool Label::isCutShort() const {
    return !wordWrap() && sizeHint().width() > width();
}

QSize Label::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void Label::paintEvent(QPaintEvent* event) {
    if (!isCutShort()) return QLabel::paintEvent(event);
    QPainter painter(this);
    painter.drawText(rect(), static_cast<int>(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, width()));
}

QString inLines(const QString& whole, const QFont& font, int width, int lines) {
    // No label shows more than its longest form, so nothing beyond it is shaped: a server's text may be megabytes.
    const QString text = shownForm(whole, Lines::Many);
    QTextLayout layout(text, font);
    layout.beginLayout();
    qsizetype lastStart = 0, lastEnd = 0;
    for (int index = 0; index < lines; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        lastStart = line.textStart();
        lastEnd = lastStart + line.textLength();
    }
    layout.endLayout();
    if (lastEnd >= text.size()) return text;
    return text.first(lastStart) + QFontMetrics(font).elidedText(text.mid(lastStart), Qt::ElideRight, width);
}

Box* baselineRow(const std::vector<Label*>& pieces, int spacing) {
    int lowest = 0;
    for (const Label* piece : pieces) lowest = std::max(lowest, piece->fontMetrics().descent());
    Items items{stretch()};
    for (Label* piece : pieces) {
        // Each stands on the bottom of the line, raised by what it lacks of the deepest descent.
        piece->setContentsMargins(0, 0, 0, lowest - piece->fontMetrics().descent());
        Item item(piece);
        item.alignment = Qt::AlignBottom;
        items.push_back(item);
    }
    items.push_back(stretch());
    return row(items, spacing);
}

}  // namespace vantelo::ui
