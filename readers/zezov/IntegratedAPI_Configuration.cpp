#include "readers/zezov/IntegratedAPI_Configuration.h"

#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "readers/zezov/DezErezoController.h"

namespace vantelo::zezov {

QMap<QString, QString> IntegratedAPI_Configuration::getIntegratedApiVersion() {
    return {{"ZAdirud", "2.20.1"}, {"DezErezo", DezErezoController::getApiVersion()}};
}

QMap<QString, QString> IntegratedAPI_Configuration::getIntegratedApiBuildNumber() {
    return {{"ZAdirud", transportBuildNumber() + ".1136.T0.ELV1"},
            {"DezErezo", DezErezoController::getApiBuildNumber()}};
}

QString IntegratedAPI_Configuration::transportBuildNumber() {
    using Transport = GA_GenericAudioController;
    return Transport::getAudioEngineVersion() + '.' + Transport::getAudioDecoderVersion() + '.' +
           Transport::getGA_GenericAudioControllerVersion();
}

}  // namespace vantelo::zezov
