#pragma once

#include <QMap>
#include <QString>

namespace vantelo::zezov {

// The versions of the driver's two public faces, "DezErezo" and the swiper's "ZAdirud". Asking creates no core, for
// a new core would take the transport.
class IntegratedAPI_Configuration {
public:
    static QMap<QString, QString> getIntegratedApiVersion();
    static QMap<QString, QString> getIntegratedApiBuildNumber();

    // The versions of audio engine, decoder and transport, with which every build number begins.
    static QString transportBuildNumber();
};

}  // namespace vantelo::zezov
