/*
 * Collects log lines through a sink that appends to one buffer for the whole process, and searches
 * that buffer for secrets. The constructor installs the sink and empties the buffer; the
 * destructor resets the filter rules and puts the former sink back. All instances share the
 * buffer, so a second one made while the first lives wipes what the first had collected.
 */
#include "tests/support/LogCapture.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/QtBytes.h"

namespace vantelo {
namespace {

QString captured;

void capture(QtMsgType, const QMessageLogContext&, const QString& line) {
    captured += line + '\n';
}

}  // namespace

// The lines as the log writes them, after its formatter.
LogCapture::LogCapture() : previous_(setLogSink(capture)) {
    clear();
    QLoggingCategory::setFilterRules("vantelo.*=true");
}

LogCapture::~LogCapture() {
    QLoggingCategory::setFilterRules({});
    setLogSink(previous_);
}

QString LogCapture::text() const {
    return captured;
}

void LogCapture::clear() {
    captured.clear();
}

bool LogCapture::reveals(std::string_view secret) const {
    const QString log = text().remove(' ');
    return log.contains(toQString(secret).remove(' '), Qt::CaseInsensitive) ||
           log.contains(hexText(asBytes(secret)), Qt::CaseInsensitive);
}

QStringList LogCapture::linesRevealing(const std::vector<Bytes>& secrets) const {
    constexpr std::size_t kPart = 8;
    constexpr std::size_t kFewestValues = 5;
    QSet<QString> parts;
    for (const Bytes& secret : secrets)
        for (std::size_t at = 0; at + kPart <= secret.size(); ++at) {
            const ByteView part = ByteView(secret).subspan(at, kPart);
            if (std::set<std::uint8_t>(part.begin(), part.end()).size() >= kFewestValues)
                parts.insert(hexText(part).toUpper());
        }
    // Sixteen digits are eight bytes, so a shorter run cannot hold a part.
    static const QRegularExpression hexRun("[0-9A-F]{16,}");
    QStringList revealing;
    for (const QString& line : text().split('\n')) {
        const QString digits = QString(line).remove(' ').toUpper();
        for (auto run = hexRun.globalMatch(digits); run.hasNext();) {
            const QString found = run.next().captured();
            bool reveals = false;
            // Steps by one digit, not two: with the spaces gone, a stray digit before the secret
            // may shift it to an odd place.
            for (qsizetype at = 0; !reveals && at + 2 * qsizetype(kPart) <= found.size(); ++at)
                reveals = parts.contains(found.sliced(at, 2 * kPart));
            if (reveals) {
                revealing.append(line);
                break;
            }
        }
    }
    return revealing;
}

}  // namespace vantelo
