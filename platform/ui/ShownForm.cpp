#include "platform/ui/ShownForm.h"

#include <algorithm>

namespace vantelo::ui {

bool isLineBreak(QChar character) {
    switch (character.unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            return false;
    }
}

namespace {

// Unicode's stream-safe form (UAX #15) holds no more than 30 marks in a row on one character. Beyond that no font
// stacks them so that they can be read, and shaping each costs several times a letter.
constexpr int kMostMarksInARow = 30;

bool isMark(QChar character) {
    return character.combiningClass() != 0;
}

}  // namespace

QString withFewMarks(const QString& text, int& marksInARow) {
    QString kept;
    bool isCut = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        marksInARow = isMark(text[at]) ? marksInARow + 1 : 0;
        const bool isKept = marksInARow <= kMostMarksInARow;
        if (!isKept && !isCut) {
            isCut = true;
            kept = text.first(at);
        }
        if (isCut && isKept) kept += text[at];
    }
    return isCut ? kept : text;
}

QString shownForm(const QString& text, Lines lines) {
    QString shown = text;
    if (text.size() > kLongestShown) {
        const qsizetype kept = text[kLongestShown - 1].isHighSurrogate() ? kLongestShown - 1 : kLongestShown;
        shown = text.first(kept) + u'…';
    }
    int marksInARow = 0;
    shown = withFewMarks(shown, marksInARow);
    if (lines == Lines::Many) {
        qsizetype breaks = 0;
        for (qsizetype at = 0; at < shown.size(); ++at) {
            if (!isLineBreak(shown[at])) continue;
            if (++breaks == kMostLinesShown) return shown.first(at) + u'…';
            if (shown[at] == u'\r' && at + 1 < shown.size() && shown[at + 1] == u'\n') ++at;
        }
        return shown;
    }
    if (std::ranges::none_of(shown, isLineBreak)) return shown;
    QString line;
    line.reserve(shown.size());
    for (qsizetype at = 0; at < shown.size(); ++at) {
        if (!isLineBreak(shown[at])) {
            line += shown[at];
            continue;
        }
        if (shown[at] == u'\r' && at + 1 < shown.size() && shown[at + 1] == u'\n') ++at;
        line += u' ';
    }
    return line;
}

}  // namespace vantelo::ui
