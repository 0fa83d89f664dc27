#pragma once

#include <QMap>
#include <QUrl>
#include <functional>

#include "app/net/RetrunVO.h"
#include "platform/core/Owner.h"

namespace vantelo {

// Texts by name: a request's parameters, or a notice's object. A null text is absent and is not sent.
using Dictionary = QMap<QString, QString>;

// The client of the app server. A request is sent once and never logged. Its completion runs exactly once, later, on
// the main loop, unless the owner is gone; a reply that cannot be understood completes as a transport failure.
class TransportAF {
public:
    using Completion = std::function<void(const RetrunVO&)>;

    // Waits 130 s. The results are the dictionaries and lists of "responseData" under the keys asked for.
    static void doPost(const Owner& owner, const QString& action, const Dictionary& params, const QStringList& results,
                       Completion finished);
    // Envelope and results, texts too, are those of "responseData"."data".
    static void doPostWithData(const Owner& owner, const QString& action, const Dictionary& params,
                               const QStringList& results, Completion finished);
    // As doPost, with results of any type.
    static void doPostNOStandert(const Owner& owner, const QString& action, const Dictionary& params,
                                 const QStringList& results, Completion finished);

    static QUrl serverAddress(const QString& path = {});
};

}  // namespace vantelo
