#pragma once

#include <QString>

namespace vantelo::ui {

// What a widget lays out of a text that may be anyone's, a server's megabytes or a name full of line breaks. Every
// widget of the kit that draws or measures a caller's text (labels, buttons, sheets, alerts, marquees, progress views,
// bars, rows, tables, fields' placeholders) takes it through here, in the widget itself, so that no caller need
// remember to: laying a text out then costs the same at any length, and a widget of one line stays one line high.

// More than a whole window of the smallest type.
inline constexpr qsizetype kLongestShown = 1000;
// More lines than the tallest window holds of the smallest type: each line costs its layout, however short.
inline constexpr qsizetype kMostLinesShown = 64;

enum class Lines {
    // Each line break shows as a space: the text is drawn on the one line that the widget has.
    One,
    // The line breaks stay, for a widget that wraps.
    Many,
};

// \n, \r, \v, \f, U+0085, U+2028 and U+2029; \r\n counts as one.
bool isLineBreak(QChar character);

// The text, or its first kLongestShown characters and an ellipsis (a character beyond the basic plane is not cut in
// two), with no more than 30 combining marks in a row; on one line, each line break a space, and on many, its first
// kMostLinesShown lines and an ellipsis. A shown form is its own shown form.
QString shownForm(const QString& text, Lines lines);

// The text less the combining marks of each run beyond the thirtieth, which no font stacks readably and each of which
// costs several letters to lay out. The count of marks in a row goes on from one piece of a text to the next.
QString withFewMarks(const QString& text, int& marksInARow);

}  // namespace vantelo::ui
