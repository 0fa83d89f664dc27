#include "platform/ui/StyleRules.h"

#include <QTextCursor>
#include <QTextDocument>

namespace vantelo::ui {
namespace {

// What stands for a rule that applies to none of the elements: a ruleset, so that the rules after it keep their
// order, of an element that no page can open.
constexpr QStringView kNoRule = u"_{}";
// A rule that the page's sheet does not outweigh, whose look tells that Qt read the sheet up to it.
constexpr QStringView kCheck = u"\np#vanteloread[id][id][id]{font-weight:900 !important}";

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

// Past a comment or a string that begins at the index, or -1 where it does not end.
qsizetype pastQuoted(const QString& css, qsizetype at) {
    if (css[at] == u'/') {
        const qsizetype end = css.indexOf(u"*/", at + 2);
        return end < 0 ? -1 : end + 2;
    }
    for (qsizetype next = at + 1; next < css.size(); ++next) {
        if (css[next] == u'\\')
            ++next;
        else if (css[next] == css[at])
            return next + 1;
        else if (css[next] == u'\n')
            return -1;
    }
    return -1;
}

bool beginsQuoted(const QString& css, qsizetype at) {
    return css[at] == u'"' || css[at] == u'\'' || (css[at] == u'/' && at + 1 < css.size() && css[at + 1] == u'*');
}

// The word that begins at the index, lower-cased.
QString wordAt(QStringView text, qsizetype at) {
    qsizetype end = at;
    while (end < text.size() && isWordCharacter(text[end])) ++end;
    return text.sliced(at, end - at).toString().toLower();
}

// What an element must have for the selector to apply to it: its id, else its name, else a class, else an
// attribute that the selector names last. Empty where it may apply to any element.
QString keyOf(QStringView selector) {
    selector = selector.trimmed();
    int depth = 0;
    qsizetype start = selector.size();
    while (start > 0) {
        const QChar c = selector[start - 1];
        if (c == u']' || c == u')') ++depth;
        if (c == u'[' || c == u'(') --depth;
        if (depth == 0 && (c.isSpace() || c == u'>' || c == u'+' || c == u'~')) break;
        --start;
    }
    const QStringView last = selector.sliced(start);
    if (last.isEmpty()) return {};
    for (qsizetype at = 0, brackets = 0; at + 1 < last.size(); ++at) {
        if (last[at] == u'[' || last[at] == u'(') ++brackets;
        if (last[at] == u']' || last[at] == u')') --brackets;
        if (brackets == 0 && last[at] == u'#') return wordAt(last, at + 1);
    }
    if (isWordCharacter(last[0])) return wordAt(last, 0);
    if ((last[0] == u'.' || last[0] == u'[') && last.size() > 1) return wordAt(last, 1);
    return {};
}

// What any of the selectors needs; none where one needs nothing.
QStringList keysOf(QStringView selectors) {
    QStringList keys;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype at = 0; at <= selectors.size(); ++at) {
        const QChar c = at < selectors.size() ? selectors[at] : QChar(u',');
        if (c == u'[' || c == u'(') ++depth;
        if (c == u']' || c == u')') --depth;
        if (c == u'"' || c == u'\'' || c == u'\\') return {};
        if (depth != 0 || c != u',') continue;
        const QString key = keyOf(selectors.sliced(from, at - from));
        if (key.isEmpty()) return {};
        keys += key;
        from = at + 1;
    }
    return keys;
}

}  // namespace

StyleRules::StyleRules(const QString& css) : css_(css) {
    split();
    isRanked_ = isReadWell();
    // A rule that Qt cannot read ends the sheet whether or not it ranks the rules read before it by their order.
    if (isReadWhole(qsizetype(rules_.size()))) return;
    // Qt stops at the first rule that it cannot read, and reads none after it: that rule ends the sheet.
    qsizetype read = 0;
    qsizetype unread = qsizetype(rules_.size());
    while (unread - read > 1) {
        const qsizetype middle = (read + unread) / 2;
        (isReadWhole(middle) ? read : unread) = middle;
    }
    tail_ = css_.sliced(rules_[read].from, rules_[read].length);
    rules_.resize(read);
}

void StyleRules::split() {
    const QString& css = css_;
    qsizetype at = 0;
    const auto endInTail = [&](qsizetype from) { tail_ = css.sliced(from); };
    while (true) {
        while (at < css.size()) {
            if (css[at].isSpace()) {
                ++at;
            } else if (QStringView(css).sliced(at).startsWith(u"<!--")) {
                at += 4;
            } else if (QStringView(css).sliced(at).startsWith(u"-->")) {
                at += 3;
            } else if (css[at] == u'/' && at + 1 < css.size() && css[at + 1] == u'*') {
                at = pastQuoted(css, at);
                if (at < 0) return;
            } else {
                break;
            }
        }
        if (at >= css.size()) return;
        const qsizetype from = at;
        int depth = 0;
        int rules = 0;
        qsizetype selectorsEnd = -1;
        bool isEnded = false;
        while (at < css.size() && !isEnded) {
            const QChar c = css[at];
            if (beginsQuoted(css, at)) {
                at = pastQuoted(css, at);
                if (at < 0) return endInTail(from);
                continue;
            }
            if (c == u'\\') {
                at += 2;
                continue;
            }
            ++at;
            if (c == u'{') {
                if (selectorsEnd < 0) selectorsEnd = at - 1;
                ++depth;
                ++rules;
            } else if (c == u'}') {
                if (depth == 0) return endInTail(from);
                isEnded = --depth == 0;
            } else if (c == u';' && selectorsEnd < 0) {
                isEnded = true;
            }
        }
        if (!isEnded || at > css.size()) return endInTail(from);
        const QStringView selectors = QStringView(css).sliced(from, (selectorsEnd < 0 ? at : selectorsEnd) - from);
        Rule rule{from, at - from, 0, {}, false};
        if (!selectors.startsWith(u'@')) {
            rule.rules = 1;
            rule.keys = keysOf(selectors);
            rule.isRuleset = true;
        } else if (selectors.startsWith(u"@media", Qt::CaseInsensitive)) {
            rule.rules = std::max(rules - 1, 1);
        }
        rules_.push_back(std::move(rule));
    }
}

bool StyleRules::isReadWell() {
    // Where Qt reads the whole sheet, a rule far enough after another outweighs it, though the other is more
    // specific; where it does not, the more specific one wins.
    QString html = QStringLiteral("<style>p.vanteloread{font-weight:900}");
    for (int rule = 0; rule < 256; ++rule) html += kNoRule;
    html += QStringLiteral(".vanteloread{font-weight:100}") + css_ + QStringLiteral("</style><p class=vanteloread>x");
    QTextDocument qt;
    qt.setHtml(html);
    work_ += 2 * css_.size();
    QTextCursor cursor(&qt);
    cursor.movePosition(QTextCursor::End);
    return cursor.charFormat().fontWeight() == 100;
}

bool StyleRules::isReadWhole(qsizetype rules) {
    const qsizetype end = rules == 0 ? 0 : rules_[rules - 1].from + rules_[rules - 1].length;
    QString html = QStringLiteral("<style>");
    html += QStringView(css_).first(end);
    html += kCheck;
    html += QStringLiteral("</style><p id=vanteloread>x");
    QTextDocument qt;
    qt.setHtml(html);
    work_ += 2 * end;
    QTextCursor cursor(&qt);
    cursor.movePosition(QTextCursor::End);
    return cursor.charFormat().fontWeight() == 900;
}

QString StyleRules::forWords(const QSet<QString>* words, int& standing) const {
    QString sheet;
    standing = 0;
    for (const Rule& rule : rules_) {
        const QStringView text = QStringView(css_).sliced(rule.from, rule.length);
        const bool mayApply = !words || rule.keys.isEmpty() ||
                              std::ranges::any_of(rule.keys, [&](const QString& key) { return words->contains(key); });
        if (rule.rules == 0) {
            sheet += text;
        } else if (mayApply && standing + rule.rules <= kMostApplying) {
            sheet += text;
            standing += rule.rules;
        } else if (rule.isRuleset && isRanked_) {
            sheet += kNoRule;
        }
    }
    return sheet += tail_;
}

std::optional<QSet<QString>> wordsOfTags(const QString& tags) {
    if (tags.contains(u'&')) return std::nullopt;
    QSet<QString> words;
    for (qsizetype at = 0; at < tags.size();) {
        if (!isWordCharacter(tags[at])) {
            ++at;
            continue;
        }
        const qsizetype from = at;
        while (at < tags.size() && isWordCharacter(tags[at])) ++at;
        words.insert(tags.sliced(from, at - from).toLower());
    }
    return words;
}

}  // namespace vantelo::ui
