#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>

namespace vantelo {
namespace {

bool isEscaped(QChar character) {
    const char16_t code = character.unicode();
    return character.category() == QChar::Other_Control || code == 0x2028 || code == 0x2029 ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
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
