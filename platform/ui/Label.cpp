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
    layOut();
}

void Label::layOut() {
    const QString text = wordWrap() ? laidOut(textWidth(width())) : shownForm(shown_, Lines::One);
    if (text != QLabel::text()) QLabel::setText(text);
}

int Label::textWidth(int width) const {
    const QMargins margins = contentsMargins();
    return std::max(1, width - margins.left() - margins.right() - 2 * margin() - std::max(0, indent()));
}

QString Label::laidOut(int width) const {
    return mostLines_ > 0 ? inLines(shown_, font(), width, mostLines_) : shown_;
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

Label* Label::wrapped(int mostLines) {
    setWordWrap(true);
    mostLines_ = mostLines;
    layOut();
    return this;
}

bool Label::isCutShort() const {
    return !wordWrap() && sizeHint().width() > width();
}

QSize Label::minimumSizeHint() const {
    const int height = QLabel::minimumSizeHint().height();
    return {0, mostLines_ > 0 ? std::min(height, heightForWidth(width())) : height};
}

int Label::heightForWidth(int width) const {
    if (mostLines_ <= 0) return QLabel::heightForWidth(width);
    // As many lines as the text takes within its bound at that width, whatever the width that it now has.
    const QMargins margins = contentsMargins();
    const QRect lines = fontMetrics().boundingRect(QRect(0, 0, textWidth(width), QWIDGETSIZE_MAX),
                                                   Qt::TextWordWrap | int(alignment()), laidOut(textWidth(width)));
    return lines.height() + margins.top() + margins.bottom() + 2 * margin();
}

void Label::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (mostLines_ > 0) layOut();
}

void Label::paintEvent(QPaintEvent* event) {
    if (!isCutShort()) return QLabel::paintEvent(event);
    QPainter painter(this);
    painter.drawText(rect(), static_cast<int>(alignment()), elided(text(), fontMetrics(), width()));
}

namespace {

// Each line break as the one separator that a layout of lines and a label both break at, "\r\n" as one.
QString withOneKindOfBreak(const QString& text) {
    if (std::ranges::none_of(text, isLineBreak)) return text;
    QString lines;
    lines.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isLineBreak(text[at])) {
            lines.append(text[at]);
            continue;
        }
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
        lines.append(QChar::LineSeparator);
    }
    return lines;
}

}  // namespace

QString inLines(const QString& whole, const QFont& font, int width, int lines) {
    // No label shows more than its longest form, so nothing beyond it is shaped: a server's text may be megabytes.
    const QString text = withOneKindOfBreak(shownForm(whole, Lines::Many));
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
    // The rest on the last line, each of its breaks a space.
    QString shown = text.first(lastStart) +
                    QFontMetrics(font).elidedText(shownForm(text.mid(lastStart), Lines::One), Qt::ElideRight, width);
    return shown.endsWith(u'…') ? cutShort(QStringView(shown).chopped(1)) : shown;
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
