#include "platform/ui/Sentence.h"

#include "platform/ui/ShownForm.h"

namespace vantelo::ui {
namespace {

constexpr QChar kFirstStrongIsolate(0x2068), kPopDirectionalIsolate(0x2069);

}  // namespace

QString isolated(const QString& whole) {
    const QString outside = shownForm(whole, Lines::Many);
    QString shown;
    shown.reserve(outside.size() + 2);
    shown += kFirstStrongIsolate;
    qsizetype paragraph = 1, isolatesOpen = 0;
    for (qsizetype at = 0; at < outside.size(); ++at) {
        const QChar character = outside[at];
        switch (character.direction()) {
            case QChar::DirLRI:
            case QChar::DirRLI:
            case QChar::DirFSI:
                ++isolatesOpen;
                break;
            case QChar::DirPDI:
                // It would end the sentence's isolate, and what follows would be drawn as the outside text says.
                if (isolatesOpen == 0) continue;
                --isolatesOpen;
                break;
            case QChar::DirB: {
                // A paragraph's end ends every isolate, so each paragraph has its own.
                shown += closingOf(QStringView(shown).sliced(paragraph)) + kPopDirectionalIsolate + character;
                if (character == u'\r' && at + 1 < outside.size() && outside[at + 1] == u'\n') shown += outside[++at];
                shown += kFirstStrongIsolate;
                paragraph = shown.size();
                isolatesOpen = 0;
                continue;
            }
            default:
                break;
        }
        shown += character;
    }
    return shown + closingOf(QStringView(shown).sliced(paragraph)) + kPopDirectionalIsolate;
}

}  // namespace vantelo::ui
