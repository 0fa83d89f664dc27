#pragma once

#include <QLabel>
#include <vector>

#include "platform/ui/ShownForm.h"
#include "platform/ui/Theme.h"

namespace vantelo::ui {

class Box;

// Plain text, whatever it holds. A label is one line unless it is wrapped(): it shows each line break of its text as a
// space, and a single line that lacks room ends in an ellipsis. A text longer than any screen can show ends in one
// too, so that laying out a server's text costs the same at any length (ShownForm.h).
class Label : public QLabel {
public:
    static constexpr qsizetype kLongestShown = ui::kLongestShown;

    Label(const QString& text, int size, QColor color);

    // What is laid out: the text, or its first kLongestShown characters and an ellipsis; on one line, without breaks.
    static QString shownForm(const QString& text, Lines lines = Lines::Many) { return ui::shownForm(text, lines); }
    void setText(const QString& text);

    Label* colored(QColor color);
    Label* bold();
    Label* centred();
    Label* rightAligned();
    // Wrapped at its width; in so many lines at most, the last ending in an ellipsis where there is more, or in as many
    // as its shown form has.
    Label* wrapped(int mostLines = 0);

    bool isCutShort() const;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The text as it is laid out in a width of the label's: within its lines when it has a bound of them.
    QString laidOut(int width) const;
    int textWidth(int width) const;
    void layOut();

    // With its line breaks, for when it is wrapped.
    QString shown_;
    int mostLines_ = 0;
};

inline Label* label(const QString& text = {}, int size = kBody, QColor color = kInk) {
    return new Label(text, size, color);
}
inline Label* caption(const QString& text = {}) {
    return label(text, kCaption, kSecondary);
}
// The text as far as it fits in so many lines of the width, the last ending in an ellipsis when there is more.
QString inLines(const QString& text, const QFont& font, int width, int lines);
// One centred line of pieces in different sizes, such as "￥" and the figures of an amount, on a common baseline.
Box* baselineRow(const std::vector<Label*>& pieces, int spacing = 2);

}  // namespace vantelo::ui
