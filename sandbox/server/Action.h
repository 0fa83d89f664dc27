#pragma once

#include <QJsonObject>

#include "sandbox/server/AppServer.h"

namespace vantelo::sandbox {

// One request, as its action sees it.
struct Call {
    AppServer& server;
    QJsonObject params;
    QString sessionId;
    // Who is logged in on this session. Only an action open to anyone can find it null.
    Account* account;
    // Keys for "responseData" beside "data", whose code and message it repeats unless they are set here.
    QJsonObject envelope;

    QString text(const QString& key) const { return params[key].toString(); }
};

// The "data" record of a reply.
QJsonObject success(QJsonObject fields = {});
QJsonObject refusal(const QString& message, const QString& code = "1");

bool isMobileNumber(const QString& text);

// Declaring one at namespace scope adds the action to the server.
struct Action {
    enum class Access { LoggedIn, Anyone };
    using Handler = QJsonObject (*)(Call&);

    Action(const char* name, Handler handler, Access access = Access::LoggedIn);
    static const Action* named(const QString& name);

    Handler handler;
    Access access;
};

}  // namespace vantelo::sandbox
