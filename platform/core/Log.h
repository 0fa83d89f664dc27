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
