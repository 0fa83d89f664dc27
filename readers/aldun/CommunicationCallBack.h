#pragma once

#include "readers/aldun/AldunListener.h"

namespace vantelo::aldun {

// Receives the replies and link events of a Bluetooth reader. Every disconnection comes as onError(), with code 0 and
// no text when it was asked for.
class CommunicationCallBack : public AldunListener {
public:
    // No reader of this family asks for it.
    virtual void onWaitingForCardPin() {}
    // At the end of closeDevice(), if a link was up.
    virtual void closeOk() {}
};

}  // namespace vantelo::aldun
