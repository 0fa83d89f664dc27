#pragma once

#include <QString>

#include "platform/core/Shared.h"

namespace vantelo {

// The session globals. They live for the process and are never cleared; what was not written is null.
class Util {
public:
    static QString get_public_key() { return session().publicKey; }
    static QString get_session_id() { return session().sessionId; }
    static QString get_username() { return session().username; }
    static QString get_customerNo() { return session().customerNo; }
    static QString get_posSn() { return session().posSn.isNull() ? "" : session().posSn; }

    static void set_public_key(const QString& key) { session().publicKey = key; }
    static void set_session_id(const QString& id) { session().sessionId = id; }
    static void setLogin(const QString& username, const QString& customerNo, const QString& posSn) {
        session().username = username;
        session().customerNo = customerNo;
        session().posSn = posSn;
    }

    // What comes before the first "E" of an audio reader's serial; null without one.
    static QString getVirtualSn(const QString& csn) {
        const qsizetype end = csn.indexOf('E');
        return end < 0 ? QString() : end == 0 ? "" : csn.left(end);
    }

private:
    struct Session {
        QString publicKey, sessionId, username, customerNo, posSn;
    };
    static Session& session() {
        static Shared<Session> globals([] { return new Session; });
        return *globals;
    }
};

}  // namespace vantelo
