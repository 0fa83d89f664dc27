#pragma once

#include "readers/zezov-transport/GA_GenericAudioController.h"
#include "readers/zezov/IntegratedAPI_Configuration.h"

namespace vantelo::zezov {

// Stands in for the core of old keypad readers, which this driver does not carry. There is never an instance, so
// the operations that the integrated core would hand to it do nothing.
class ZezeZuz0Controller : public IntegratedAPI_Configuration {
public:
    ZezeZuz0Controller() = delete;

    static ZezeZuz0Controller* sharedController() { return nullptr; }
    static QString getApiVersion() { return ""; }
    static QString getApiBuildNumber() {
        return "000.000." + GA_GenericAudioController::getGA_GenericAudioControllerVersion() + ".1061.T1";
    }
};

}  // namespace vantelo::zezov
