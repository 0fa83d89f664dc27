#include <gmock/gmock.h>

#include <QGlyphRun>
#include <QTextLayout>

#include "platform/ui/Kit.h"

namespace vantelo::ui {
namespace {

constexpr QChar kIsolate(0x2068), kIsolateEnd(0x2069);

// The characters of a text on one line as they are drawn, from the left: the place in the text of each that shows.
std::vector<qsizetype> drawnOrder(const QString& text, Qt::LayoutDirection direction) {
    QTextLayout layout(text, font(kBody));
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e6);
    layout.endLayout();
    std::vector<std::pair<qreal, qsizetype>> drawn;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isSpace() || text[at].category() == QChar::Other_Format) continue;
        if (const QList<QGlyphRun> glyphs = layout.glyphRuns(int(at), 1); !glyphs.isEmpty())
            drawn.emplace_back(glyphs.first().boundingRect().center().x(), at);
    }
    std::ranges::sort(drawn);
    std::vector<qsizetype> order;
    for (const auto& [x, at] : drawn) order.push_back(at);
    return order;
}

// The sentence as it reads on the screen, from the left, with the outside text that it holds at [from, to) as one "N",
// which must be drawn in one piece.
QString read(const QString& sentence, qsizetype from, qsizetype to, Qt::LayoutDirection direction) {
    QString seen;
    for (const qsizetype at : drawnOrder(sentence, direction)) {
        if (at < from || at >= to)
            seen += sentence[at];
        else if (!seen.endsWith(u'N'))
            seen += u'N';
    }
    return seen;
}

// A bank's name, of either direction, with a control that a server may put before or after it, beside the card's last
// four digits: the digits and the program's words read as they would without the control, and the name is drawn in
// one piece before them.
TEST(Sentence, AnOutsideTextMovesNothingOfTheSentenceAroundIt) {
    const QString names[] = {"招商银行", "\u05D1\u05E0\u05E7 \u05DC\u05D0\u05D5\u05DE\u05D9", "\u0628\u0646\u0643"};
    const QString controls[] = {
        "\u202E",
        "\u202D",
        "\u202B",
        "\u202A",
        "\u2067",
        "\u2066",
        "\u2068",
        "\u2069",
        "\u200F",
        "\u200E",
        "\u061C",
        "\u2069\u202E",
        "\u2069\u2069\u2067",
        "\u202E\u2066\u202B",
    };
    const QString pattern = " %1 (尾号%2)";
    for (const QString& name : names)
        for (const QString& control : controls)
            for (const QString& given : {name + control, control + name, control + name + control})
                for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::LayoutDirectionAuto}) {
                    const QString shown = sentence(pattern, given, QString("8155"));
                    const qsizetype end = shown.indexOf(" (");
                    EXPECT_EQ(read(shown, 1, end, direction), "N(尾号8155)")
                        << given.toStdString() << " " << shown.toStdString() << " " << direction;
                    EXPECT_EQ(shownForm(shown, Lines::One), shown);
                }

    // What the screen drew before, the server's text set into the sentence as it came.
    const QString raw = pattern.arg(QString("招商银行") + QChar(0x202E), "8155");
    EXPECT_EQ(read(raw, 1, 6, Qt::LeftToRight), "N)5518号尾(");
}

TEST(Sentence, IsolatesEachOutsideTextAndClosesWhatItLeavesOpen) {
    const auto isolate = [](const QString& text) { return kIsolate + text + kIsolateEnd; };
    for (const auto& [outside, shown] : std::initializer_list<std::pair<QString, QString>>{
             {"招商银行", isolate("招商银行")},
             {"", isolate("")},
             // An end of isolate of its own would end the sentence's.
             {"招商\u2069\u202E银行", isolate("招商\u202E银行\u202C")},
             {"\u2067招商\u202B", isolate("\u2067招商\u202B\u202C\u2069")},
             {"\u2067a\u2069\u2069b", isolate("\u2067a\u2069b")},
             {"\u202Ea\u202C\u202C", isolate("\u202Ea\u202C\u202C")},
             // A paragraph's end ends every isolate, so each paragraph has its own.
             {"a\u202E\nb", isolate("a\u202E\u202C") + "\n" + isolate("b")},
             {"\u2067a\r\nb\u2029", isolate("\u2067a\u2069") + "\r\n" + isolate("b") + "\u2029" + isolate("")},
         }) {
        EXPECT_EQ(isolated(outside), shown) << outside.toStdString();
        EXPECT_TRUE(closingOf(shown).isEmpty()) << outside.toStdString();
    }
    // In one pass: an outside text's own "%2" is not the sentence's.
    EXPECT_EQ(sentence("%1 (尾号%2)", QString("50%2"), QString("8155")),
              isolate("50%2") + " (尾号" + isolate("8155") + ")");
}

// A text longer than is shown is cut where a character as a reader sees it ends: a flag, an emoji sequence with its
// joiners and skin tone, a letter with its accents and a syllable of Hangul jamo are kept whole or left out whole.
TEST(ShownForm, CutsWhereACharacterAsAReaderSeesItEnds) {
    const QString characters[] = {
        "\U0001F1E8\U0001F1F3",                        // a flag, two regional indicators
        "\U0001F469\u200D\U0001F469\u200D\U0001F467",  // a family, joined
        "\U0001F44D\U0001F3FD",                        // a thumb with its skin tone
        "\U0001F3F3\uFE0F\u200D\U0001F308",            // a rainbow flag
        "e\u0301\u0323",                               // a letter with two accents
        "\u1100\u1161\u11A8",                          // 각 in jamo
        "\r\n",
    };
    for (const QString& character : characters) {
        // Across the cut, and ending at it.
        for (qsizetype into = 1; into <= character.size(); ++into) {
            const QString before(kLongestShown - into, u'x');
            for (const Lines lines : {Lines::One, Lines::Many}) {
                const QString shown = shownForm(before + character + QString(50, u'y'), lines);
                const QString kept = into == character.size() ? before + character : before;
                EXPECT_EQ(shown, lines == Lines::One ? shownForm(kept, lines) + u'…' : kept + u'…')
                    << character.toStdString() << " " << into;
                EXPECT_EQ(shownForm(shown, lines), shown);
            }
        }
    }
    // A run of regional indicators pairs from its start.
    const QString flags = QString("\U0001F1E8\U0001F1F3").repeated(kLongestShown);
    EXPECT_EQ(shownForm(QString("x") + flags, Lines::One), QString("x") + flags.first(kLongestShown - 4) + u'…');
    // A character longer than all that is shown is cut between its code points.
    const QString accents = QString("e") + QString("\u0301\u0323").repeated(kLongestShown);
    EXPECT_EQ(shownForm(accents, Lines::One), shownForm(accents.first(kLongestShown), Lines::One) + u'…');
}

// Where a cut falls within an outside text, what it leaves open is closed before the ellipsis, so that the ellipsis
// is drawn at the sentence's end whatever the text held, and what is cut is balanced.
TEST(ShownForm, ACutClosesTheIsolatesAndEmbeddingsThatItLeavesOpen) {
    const QString prefix = "变更当前商户:";
    for (const QString& outside : {QString(2000, u'x'), QChar(0x202E) + QString(2000, u'x'),
                                   QString("\u2067\u05D0").repeated(1000), QString("\u05D0\u202B").repeated(1000)}) {
        for (const Lines lines : {Lines::One, Lines::Many}) {
            const QString shown = shownForm(sentence(prefix + "%1 (尾号%2)", outside, QString("8155")), lines);
            EXPECT_TRUE(shown.endsWith(QString(kIsolateEnd) + u'…')) << outside.first(4).toStdString();
            EXPECT_TRUE(closingOf(shown).isEmpty());
            EXPECT_EQ(shown.count(kIsolate), 1);
            EXPECT_EQ(shownForm(shown, lines), shown);
            const std::vector<qsizetype> order = drawnOrder(shown, Qt::LeftToRight);
            EXPECT_EQ(order.front(), 0);
            EXPECT_EQ(order.back(), shown.size() - 1);
        }
    }
    // So too at the last of the lines shown, and where a label's line lacks the room.
    const QString lines = shownForm(QChar(0x2067) + QString("青\n").repeated(100), Lines::Many);
    EXPECT_TRUE(lines.endsWith(QString("青\u2069…")));
    const QString line = sentence(prefix + "%1", QString("\u202E招商银行招商银行"));
    const QString cut = elided(line, QFontMetrics(font(kBody)), 140);
    EXPECT_TRUE(cut.endsWith(QString("\u202C\u2069…"))) << cut.toStdString();
    EXPECT_TRUE(closingOf(cut).isEmpty());
    EXPECT_EQ(elided(line, QFontMetrics(font(kBody)), 1000), line);
}

}  // namespace
}  // namespace vantelo::ui
