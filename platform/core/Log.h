#pragma once

#include <QLoggingCategory>

// Defines a logging category "vantelo.<name>" for qCDebug and its kin. Debug lines are off until
// QT_LOGGING_RULES="vantelo.*=true". No line may hold a key, card number, track, PIN, password or whole message.
#define VANTELO_LOG(category, name)                                         \
    inline const QLoggingCategory& category() {                             \
        static const QLoggingCategory instance("vantelo." name, QtInfoMsg); \
        return instance;                                                    \
    }                                                                       \
    static_assert(true)

namespace vantelo {

// The log's one formatter. Every line that a program of the platform writes passes through it on its way out, whoever
// wrote it: the categories above, the card-payment library's lower layer (through its host), the readers and Qt. A
// line may hold what came from outside, such as a server's reader serial, so each control character in it (C0 and C1,
// DEL), each line or paragraph separator and each bidirectional control is written as an escape: \n, \r and \t by
// name, the others as \uXXXX. A value then never writes a line of its own, nor moves or hides what stands beside it.
// A backslash is left alone, so a line that Qt's quoting has escaped already reads as it did.
QString logLine(QStringView message);

// Where the lines go once formatted: Qt's own handler, unless a test sets another (none puts it back). Gives the one it
// replaces.
QtMessageHandler setLogSink(QtMessageHandler sink);

}  // namespace vantelo
