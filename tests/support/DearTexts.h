#pragma once

#include <QString>
#include <utility>

#include "platform/ui/TextField.h"

namespace vantelo::dearTexts {

// The texts that cost a field the most to lay out for their length, each a piece repeated: each kind of character
// alone, a script that joins, reorders or is broken into words by a dictionary, marks stacked as high as a field takes
// them, scripts, fonts and directions that change at every letter, and the characters that start runs of their own.
inline const std::pair<const char*, QString> kPieces[] = {
    {"Digits", "6"},
    {"Latin", "a"},
    {"Chinese", "用户名或密码错误。"},
    {"HangulJamo", "\u1100\u1161\u11A8"},
    {"Spaces", " "},
    {"Punctuation", ".,。，-—…!?"},
    {"FontAtEveryLetter", ".。"},
    {"PictographOfTheBasicPlane", "⌚"},
    {"MarkOnEachLetter", "e\u0301"},
    {"MarksOnOneLetter", "e" + QString(30, QChar(0x0301))},
    {"EnclosingMarksOnOneLetter", "a" + QString(30, QChar(0x20DD))},
    {"VariationSelectorsOnOneLetter", "a" + QString(30, QChar(0xFE0F))},
    {"SupplementaryMarksOnOneLetter", "a" + QString::fromUcs4(U"\U000E0100").repeated(30)},
    {"Thai", "ภาษาไทยสวัสดี"},
    {"ThaiMarksOnEachLetter", "ก\u0E34\u0E48\u0E38"},
    {"ThaiMarksOnOneLetter", "ก" + QString(30, QChar(0x0E34))},
    {"Devanagari", "हिन्दी भाषा "},
    {"DevanagariMarksOnOneLetter", "क" + QString(30, QChar(0x0941))},
    {"Arabic", "العربية لغة "},
    {"Myanmar", "\u1019\u103C\u1014\u103A\u1019\u102C"},
    {"Tibetan", "\u0F56\u0F7C\u0F51\u0F0B"},
    {"TibetanMarksOnOneLetter", "\u0F40" + QString(30, QChar(0x0F71))},
    {"Emoji", "😀🇨🇳👨‍👩‍👧‍👦"},
    {"Flags", "🇨🇳"},
    {"ScriptAtEveryLetter", "a青"},
    {"ThaiAndLatinAtEveryLetter", "aก"},
    {"ThaiAndArabicAtEveryLetter", "กب"},
    {"ThaiAndMyanmarAtEveryLetter", "ก\u1019"},
    {"LatinAndArabicAtEveryLetter", "aب"},
    {"DirectionAtEveryLetter", "a\u05D0"},
    {"Joiners", "a\u200D"},
    {"Embeddings", "\u202Ba"},
    {"DirectionMarksInTurn", "\u200E\u200F"},
    {"Tabs", "\ta"},
};

// As much of the piece repeated as a field takes, in whole pieces.
inline QString longestTaken(const QString& piece) {
    const QString whole = piece.repeated(ui::TextField::kLongestKept / piece.size());
    qsizetype taken = 0, refused = whole.size() + 1;
    while (refused - taken > 1) {
        const qsizetype length = (taken + refused) / 2;
        (ui::TextField::holds(whole.first(length)) ? taken : refused) = length;
    }
    return whole.first(taken - taken % piece.size());
}

}  // namespace vantelo::dearTexts
