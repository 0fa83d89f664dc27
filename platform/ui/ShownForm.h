#pragma once

#include <QString>

class QFontMetrics;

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

// What Unicode's general category calls a mark (Mn, Mc, Me), whatever its combining class: Thai and Devanagari vowel
// signs, enclosing circles and variation selectors are of class 0, and stack on their letter as an accent does.
bool isMark(char32_t point);

// The text, or as much of its first kLongestShown characters as ends where a character as a reader sees it ends (a
// flag, an emoji sequence, a letter with its accents, a Hangul syllable of jamo) and an ellipsis, with no more than 30
// marks in a row (withFewMarks); on one line, each line break a space, and on many, its first kMostLinesShown lines and
// an ellipsis. Where it is cut, each embedding, override and isolate left open is closed before the ellipsis. A shown
// form is its own shown form.
QString shownForm(const QString& text, Lines lines);

// What closes each embedding, override and isolate that the text leaves open, innermost first (Unicode's bidirectional
// algorithm, UAX #9): what a cut text needs so that what follows it, an ellipsis or the rest of a sentence, is not
// drawn inside them.
QString closingOf(QStringView text);

// The text so far, what it leaves open closed, and an ellipsis.
QString cutShort(QStringView kept);

// The text as far as it fits in the width and an ellipsis, as Qt elides it, with what it leaves open closed.
QString elided(const QString& text, const QFontMetrics& metrics, int width);

// The text less the marks of each run beyond the thirtieth, which no font stacks readably and each of which costs
// several letters to lay out. The count of marks in a row goes on from one piece of a text to the next.
QString withFewMarks(const QString& text, int& marksInARow);

}  // namespace vantelo::ui
