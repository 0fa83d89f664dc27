/*
 * Checks, masks and converts the texts of forms and replies, with functions that keep no state.
 * One split of a text serves both masked forms, and percentages go through the length-limited
 * number reader.
 */
#include "app/shell/TextTools.h"

#include <QRegularExpression>

#include "platform/ui/Sentence.h"

namespace vantelo {
namespace {

// The anchoring wraps the pattern as a group, so a number inside a longer text does not match and
// the phone pattern's alternatives are both held at both ends.
bool matchesWhole(const QString& text, const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

}  // namespace

bool checkPhoneNumInput(const QString& text) {
    // Both alternatives make 11 digits: three of prefix and eight more, or four and seven for 170.
    // The class [^4,\D] stands for any digit but 4, so 154 is refused.
    return matchesWhole(text, R"((13\d|14[57]|15[^4,\D]|17[678]|18\d)\d{8}|170[059]\d{7})");
}

// Only the form is checked: 6 + 4 + 2 + 2 + 3 + 1 = 18 characters, the last a digit or a capital
// X.
bool checkIdentityCardNumberInput(const QString& text) {
    return matchesWhole(text, R"([1-9]\d{5}[1-9]\d{3}((0\d)|(1[0-2]))(([0|1|2]\d)|3[0-1])\d{3}([0-9]|X)$)");
}

namespace {

struct Masked {
    QString start, asterisks, end;
};

Masked maskedParts(const QString& text, int head, int tail, int asterisks) {
    // The end is cut from what the start leaves, so the two cannot overlap: "12345" with head 3
    // and tail 4 gives "123" and "45", and as nothing is hidden, one asterisk between them.
    const QString start = text.left(head), end = text.mid(start.size()).right(tail);
    const qsizetype hidden = std::max<qsizetype>(1, text.size() - start.size() - end.size());
    return {start, QString(asterisks < 0 ? hidden : asterisks, '*'), end};
}

}  // namespace

QString masked(const QString& text, int head, int tail, int asterisks) {
    if (text.isEmpty()) return "";
    const Masked parts = maskedParts(text, head, tail, asterisks);
    return parts.start + parts.asterisks + parts.end;
}

QString shownMasked(const QString& text, int head, int tail, int asterisks) {
    if (text.isEmpty()) return "";
    const Masked parts = maskedParts(text, head, tail, asterisks);
    return ui::sentence("%1" + parts.asterisks + "%2", parts.start, parts.end);
}

double numberOf(const QString& text) {
    // The smallest double written out in plain decimal, 0.000...4940656 with its 324 places, and room to spare.
    constexpr qsizetype kLongestNumber = 400;
    return text.size() <= kLongestNumber ? text.toDouble() : 0;
}

// A text such as "abc", or an empty one, reads as 0 and so comes out as "0.00%".
QString percentText(const QString& fraction) {
    return QString::number(numberOf(fraction) * 100, 'f', 2) + '%';
}

}  // namespace vantelo
