#include "tests/support/LogCapture.h"

#include <QLoggingCategory>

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

}  // namespace vantelo
