#include "platform/ui/ShownForm.h"

#include <unicode/ubrk.h>

#include <QFontMetrics>
#include <algorithm>
#include <memory>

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

bool isMark(char32_t point) {
    switch (QChar::category(point)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

namespace {

// Unicode's stream-safe form (UAX #15) holds no more than 30 marks in a row on one character, of those it counts.
// Beyond that no font stacks them so that they can be read, and shaping each costs several times a letter.
constexpr int kMostMarksInARow = 30;

// Where a text longer than `at` is cut at `at` or before it: where the character as a reader sees it that holds that
// place begins (UAX #29's grapheme clusters, as ICU knows them: Qt's own finder predates the emoji sequences' rules and
// breaks a skin tone or a joined pictograph off). Only so much of the text is read, so that the cost is the same at
// any length.
qsizetype cutBefore(const QString& text, qsizetype at) {
    // Each widget's text passes here, on the one thread of the windows, so the rules are loaded once.
    thread_local const std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> characters = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* opened = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        return std::unique_ptr<UBreakIterator, decltype(&ubrk_close)>(U_SUCCESS(status) ? opened : nullptr, ubrk_close);
    }();
    const qsizetype inOneCodePoint = text[at - 1].isHighSurrogate() ? at - 1 : at;
    if (!characters) return inOneCodePoint;
    // The whole code point at the cut, on which the rules turn.
    UErrorCode status = U_ZERO_ERROR;
    const qsizetype read = std::min(text.size(), at + 2);
    ubrk_setText(characters.get(), reinterpret_cast<const UChar*>(text.utf16()), int32_t(read), &status);
    if (U_FAILURE(status)) return inOneCodePoint;
    if (ubrk_isBoundary(characters.get(), int32_t(at))) return at;
    // Past the cut now, so the boundary before is where its character starts. One character longer than all that is
    // shown is cut between its code points.
    const int32_t start = ubrk_previous(characters.get());
    return start > 0 ? start : inOneCodePoint;
}

}  // namespace

QString cutShort(QStringView kept) {
    return kept.toString() + closingOf(kept) + u'…';
}

QString closingOf(QStringView text) {
    // What is open, innermost last: an isolate's end closes every embedding within it, an embedding's end only an
    // embedding, and an end with nothing of its kind open closes nothing.
    QString open;
    for (const QChar character : text) {
        switch (character.direction()) {
            case QChar::DirLRE:
            case QChar::DirRLE:
            case QChar::DirLRO:
            case QChar::DirRLO:
                open += QChar(0x202C);
                break;
            case QChar::DirLRI:
            case QChar::DirRLI:
            case QChar::DirFSI:
                open += QChar(0x2069);
                break;
            case QChar::DirPDF:
                if (!open.isEmpty() && open.back() == QChar(0x202C)) open.chop(1);
                break;
            case QChar::DirPDI:
                if (const qsizetype isolate = open.lastIndexOf(QChar(0x2069)); isolate >= 0) open.truncate(isolate);
                break;
            default:
                break;
        }
    }
    std::ranges::reverse(open);
    return open;
}

QString elided(const QString& text, const QFontMetrics& metrics, int width) {
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    // Qt keeps the controls at the end of the text after its ellipsis.
    const qsizetype ellipsis = shown.lastIndexOf(u'…');
    if (shown == text || ellipsis < 0) return shown;
    return cutShort(QStringView(shown).first(ellipsis));
}

QString withFewMarks(const QString& text, int& marksInARow) {
    QString kept;
    bool isCut = false;
    for (qsizetype at = 0; at < text.size();) {
        // Marks beyond the basic plane too: musical ones, and the variation selectors of the ideographs.
        const bool isPair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const qsizetype length = isPair ? 2 : 1;
        const char32_t point = isPair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
        marksInARow = isMark(point) ? marksInARow + 1 : 0;
        const bool isKept = marksInARow <= kMostMarksInARow;
        if (!isKept && !isCut) {
            isCut = true;
            kept = text.first(at);
        }
        if (isCut && isKept) kept += QStringView(text).sliced(at, length);
        at += length;
    }
    return isCut ? kept : text;
}

QString shownForm(const QString& text, Lines lines) {
    QString shown = text;
    if (text.size() > kLongestShown) shown = cutShort(QStringView(text).first(cutBefore(text, kLongestShown)));
    int marksInARow = 0;
    shown = withFewMarks(shown, marksInARow);
    if (lines == Lines::Many) {
        qsizetype breaks = 0;
        for (qsizetype at = 0; at < shown.size(); ++at) {
            if (!isLineBreak(shown[at])) continue;
            if (++breaks == kMostLinesShown) return cutShort(QStringView(shown).first(at));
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
