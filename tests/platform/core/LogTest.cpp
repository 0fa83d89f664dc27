#include <gmock/gmock.h>

#include "platform/core/Log.h"
#include "tests/support/LogCapture.h"

namespace vantelo {
namespace {

VANTELO_LOG(testLog, "test");

TEST(Log, EscapesEachControlCharacterOfALine) {
    const std::pair<QString, QString> cases[] = {
        {"sn = 041100000001", "sn = 041100000001"},
        {"青禾便利店", "青禾便利店"},
        {"sn = a\nb", "sn = a\\nb"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {QString("a") + QChar(0) + "b" + QChar(0x1B) + "[31m", "a\\u0000b\\u001B[31m"},
        {QString("\x7F") + QChar(0x85) + QChar(0x9F), "\\u007F\\u0085\\u009F"},
        {QString("行") + QChar(0x2028) + "段" + QChar(0x2029), "行\\u2028段\\u2029"},
        // What reorders the text beside it, as a line is read: every bidirectional control, the marks too.
        {QString("a") + QChar(0x202E) + "cba" + QChar(0x2066), "a\\u202Ecba\\u2066"},
        {QString("\u061C\u200E\u200F\u202A\u202B\u202C\u202D"), R"(\u061C\u200E\u200F\u202A\u202B\u202C\u202D)"},
        {QString("8155\u2067\u2068\u2069"), R"(8155\u2067\u2068\u2069)"},
        // Letters of a right-to-left script are text, not controls.
        {QString("\u05D1\u05E0\u05E7 \u0628"), QString("\u05D1\u05E0\u05E7 \u0628")},
        // Already escaped, as Qt quotes a text: left as it is.
        {R"("a\nb \\ c")", R"("a\nb \\ c")"},
    };
    for (const auto& [given, written] : cases) EXPECT_EQ(logLine(given), written) << given.toStdString();
}

// A value that holds a line break, as a server's reader serial may, writes no line of its own.
TEST(Log, AValueWithALineBreakWritesOneLine) {
    const LogCapture log;
    const QString serial = "0411\n[file:forged] a line of the server's";
    qCWarning(testLog).noquote() << "sn =" << serial;
    qCWarning(testLog, "sn = %s", qUtf8Printable(serial));
    qCWarning(testLog) << "sn =" << serial;
    EXPECT_EQ(log.text(),
              "sn = 0411\\n[file:forged] a line of the server's\n"
              "sn = 0411\\n[file:forged] a line of the server's\n"
              "sn = \"0411\\n[file:forged] a line of the server's\"\n");
}

}  // namespace
}  // namespace vantelo
