#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>

namespace vantelo {
namespace {

// Unicode's Bidi_Control characters: the Arabic letter mark, the left-to-right and right-to-left marks, the
// embeddings and overrides with their end, and the isolates with theirs.
bool isBidiControl(char16_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

bool isEscaped(QChar character) {
    const char16_t code = character.unicode();
    return character.category() == QChar::Other_Control || code == 0x2028 || code == 0x2029 || isBidiControl(code);
}

// What was there before, Qt's own handler as a rule.
QtMessageHandler original = nullptr;
std::atomic<QtMessageHandler> sink{nullptr};

void write(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    sink.load()(type, context, logLine(message));
}

// As the library is loaded, before any line.
bool install() {
    static const bool installed = [] {
        original = qInstallMessageHandler(write);
        sink = original;
        return true;
    }();
    return installed;
}
[[maybe_unused]] const bool kInstalled = install();

}  // namespace

QString logLine(QStringView message) {
    if (std::ranges::none_of(message, isEscaped)) return message.toString();
    QString line;
    line.reserve(message.size() + 16);
    for (const QChar character : message) {
        if (!isEscaped(character)) {
            line += character;
            continue;
        }
        switch (character.unicode()) {
            case u'\n':
                line += u"\\n";
                break;
            case u'\r':
                line += u"\\r";
                break;
            case u'\t':
                line += u"\\t";
                break;
            default:
                line +=
                    QStringLiteral("\\u") + QString::number(character.unicode(), 16).toUpper().rightJustified(4, u'0');
        }
    }
    return line;
}

QtMessageHandler setLogSink(QtMessageHandler replacement) {
    install();
    return sink.exchange(replacement ? replacement : original);
}

}  // namespace vantelo
