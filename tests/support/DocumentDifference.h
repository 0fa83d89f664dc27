#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <string>

#include "platform/ui/WebView.h"

namespace vantelo {

// Where two documents first differ in what they show: their texts, character by character with each one's weight,
// slant, colour and size, and the look of each block, but for the spaces that end a block and the empty blocks that
// end the document, which show as nothing.
// A paragraph that the web view laid out in parts is one block; empty where the documents are the same.
inline std::string documentDifference(const QTextDocument& one, const QTextDocument& other) {
    struct Character {
        QChar c;
        QTextCharFormat character;
        QTextBlockFormat block;
        bool isFirst = false;
        bool isLast = false;
    };
    const auto charactersOf = [](const QTextDocument& document) {
        std::vector<Character> characters;
        std::size_t first = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                for (const QChar c : fragment.fragment().text())
                    characters.push_back({c, fragment.fragment().charFormat(), block.blockFormat()});
            // A paragraph that the view laid out in parts is one.
            const QTextBlock next = block.next();
            if (next.isValid() && next.blockFormat().boolProperty(ui::WebView::kGoesOnProperty)) continue;
            while (characters.size() > first && characters.back().c == u' ') characters.pop_back();
            if (characters.size() == first) characters.push_back({QChar(), {}, block.blockFormat()});
            characters[first].isFirst = true;
            characters.back().isLast = true;
            if (next.isValid()) characters.push_back({QChar::ParagraphSeparator, {}, block.blockFormat()});
            first = characters.size();
        }
        // Nor do empty blocks at the end.
        while (!characters.empty() &&
               (characters.back().c.isNull() || characters.back().c == QChar::ParagraphSeparator))
            characters.pop_back();
        return characters;
    };
    const auto describe = [](const Character& c) {
        if (c.c.isNull()) return std::string("an empty block");
        return QString(
                   "'%1' (U+%2) weight %3%4 colour %5 size %6 block: align %7 margins %8 %9 %10 %11 indent %12 "
                   "unbroken %13")
            .arg(c.c.isPrint() ? QString(c.c) : QString(u'?'))
            .arg(c.c.unicode(), 4, 16, QChar(u'0'))
            .arg(c.character.fontWeight())
            .arg(c.character.fontItalic() ? " italic" : "")
            .arg(c.character.foreground().color().name())
            .arg(c.character.fontPointSize() > 0 ? c.character.fontPointSize() : c.character.font().pixelSize())
            .arg(int(c.block.alignment()))
            .arg(c.block.topMargin())
            .arg(c.block.rightMargin())
            .arg(c.block.bottomMargin())
            .arg(c.block.leftMargin())
            .arg(c.block.textIndent())
            .arg(c.block.nonBreakableLines())
            .toStdString();
    };
    const auto sameLook = [](const Character& a, const Character& b) {
        return a.c == b.c && a.character.fontWeight() == b.character.fontWeight() &&
               a.character.fontItalic() == b.character.fontItalic() &&
               a.character.foreground().color() == b.character.foreground().color() &&
               a.character.fontPointSize() == b.character.fontPointSize() &&
               a.character.font().pixelSize() == b.character.font().pixelSize() &&
               a.block.alignment() == b.block.alignment() && a.block.leftMargin() == b.block.leftMargin() &&
               a.block.rightMargin() == b.block.rightMargin() &&
               a.block.nonBreakableLines() == b.block.nonBreakableLines() &&
               (!a.isFirst || !b.isFirst || a.block.topMargin() == b.block.topMargin()) &&
               (!a.isLast || !b.isLast || a.block.bottomMargin() == b.block.bottomMargin());
    };
    const std::vector<Character> a = charactersOf(one);
    const std::vector<Character> b = charactersOf(other);
    for (std::size_t at = 0; at < a.size() || at < b.size(); ++at) {
        if (at < a.size() && at < b.size() && sameLook(a[at], b[at])) continue;
        QString before;
        for (std::size_t back = at > 20 ? at - 20 : 0; back < at && back < a.size(); ++back)
            before += a[back].c.isPrint() ? a[back].c : QChar(u'?');
        return "after \"" + before.toStdString() + "\", character " + std::to_string(at) + ": " +
               (at < a.size() ? describe(a[at]) : "none") + " against " + (at < b.size() ? describe(b[at]) : "none");
    }
    return {};
}

}  // namespace vantelo
