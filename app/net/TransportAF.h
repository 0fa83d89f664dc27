#pragma once

#include <QMap>
#include <QUrl>
#include <functional>

#include "app/net/RetrunVO.h"
#include "app/net/ServerClient.h"

namespace vantelo {

// Texts by name: a request's parameters, or a notice's object. A null text is absent and is not sent.
using Dictionary = QMap<QString, QString>;

// The client of the app server. A request is sent once and never logged. Its completion runs exactly once, later, on
// the main loop, unless the client is gone, the server has ended the session, which the client is told instead, or the
// client has asked the same read again since (see Call), when it is dropped without running; a reply that cannot be
// understood completes as a transport failure, and the log tells why (its status, size and the JSON reader's error,
// never its content). In every reply a number that no double holds as written comes as the text of its digits
// (withExactNumbersOnly). A write that the client has in flight already is not sent, and its completion is dropped.
class TransportAF {
public:
    using Completion = std::function<void(const RetrunVO&)>;

    // Waits 130 s. The results are the dictionaries and lists of "responseData" under the keys asked for.
    static void doPost(ServerClient& client, Call call, const QString& action, const Dictionary& params,
                       const QStringList& results, Completion finished);
    // Envelope and results, texts too, are those of "responseData"."data".
    static void doPostWithData(ServerClient& client, Call call, const QString& action, const Dictionary& params,
                               const QStringList& results, Completion finished);
    // As doPost, with results of any type, as they came. A number that no double holds as written is the one value
    // that comes as a text; its readers take it through InterfaceVO::textOf, as they take any number.
    static void doPostNOStandert(ServerClient& client, Call call, const QString& action, const Dictionary& params,
                                 const QStringList& results, Completion finished);

    static QUrl serverAddress(const QString& path = {});

    // How a sending variant waits and reads its reply.
    struct Variant;

private:
    static void send(const Variant& variant, ServerClient& client, Call call, const QString& action,
                     const Dictionary& params, const QStringList& results, Completion finished);
};

}  // namespace vantelo
