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

QString shownForm(const QString& text, Lines lines) {
    QString shown = text;
    if (text.size() > kLongestShown) {
        const qsizetype kept = text[kLongestShown - 1].isHighSurrogate() ? kLongestShown - 1 : kLongestShown;
        shown = text.first(kept) + u'…';
    }
    if (lines == Lines::Many || std::ranges::none_of(shown, isLineBreak)) return shown;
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
