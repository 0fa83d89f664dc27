#pragma once

#include <QString>

namespace vantelo {

// The session globals. They live for the process and are never cleared; what was not written is null.
class Util {
public:
    static QString get_public_key() { return publicKey_; }
    static QString get_session_id() { return sessionId_; }
    static QString get_username() { return username_; }
    static QString get_customerNo() { return customerNo_; }
    static QString get_posSn() { return posSn_.isNull() ? "" : posSn_; }

    static void set_public_key(const QString& key) { publicKey_ = key; }
    static void set_session_id(const QString& id) { sessionId_ = id; }
    static void setLogin(const QString& username, const QString& customerNo, const QString& posSn) {
        username_ = username;
        customerNo_ = customerNo;
        posSn_ = posSn;
    }

    // What comes before the first "E" of an audio reader's serial; null without one.
    static QString getVirtualSn(const QString& csn) {
        const qsizetype end = csn.indexOf('E');
        return end < 0 ? QString() : end == 0 ? "" : csn.left(end);
    }

private:
    static inline QString publicKey_, sessionId_, username_, customerNo_, posSn_;
};

}  // namespace vantelo
