#include "readers/zezov/IntegratedAPI_Configuration.h"

#include "readers/zezov-legacy/swiper/ZAdirudSettings.h"
#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "readers/zezov/DezErezoController.h"

namespace vantelo::zezov {

QMap<QString, QString> IntegratedAPI_Configuration::getIntegratedApiVersion() {
    return {{"ZAdirud", ZAdirudSettings::kApiVersion}, {"DezErezo", DezErezoController::getApiVersion()}};
}

QMap<QString, QString> IntegratedAPI_Configuration::getIntegratedApiBuildNumber() {
    return {{"ZAdirud", transportBuildNumber() + u'.' + ZAdirudSettings().build()},
            {"DezErezo", DezErezoController::getApiBuildNumber()}};
}

QString IntegratedAPI_Configuration::transportBuildNumber() {
    using Transport = GA_GenericAudioController;
    return Transport::getAudioEngineVersion() + '.' + Transport::getAudioDecoderVersion() + '.' +
           Transport::getGA_GenericAudioControllerVersion();
}

}  // namespace vantelo::zezov
