#pragma once

#include "readers/aldun/AldunListener.h"

namespace vantelo::aldun {

// Receives the replies and plug events of an audio-jack reader.
class ZAdirudStateChangedListener : public AldunListener {
public:
    virtual void onDevicePlugged() {}
    virtual void onDeviceUnPlugged() {}
    virtual void onICcardInput() {}
    // At 1000 bit/s only: in place of onWaitingForCardSwipe() unless the command's code is 9x, and after a card read.
    virtual void onWaitingForCardSwipeForVuZira() {}
    virtual void secondReturnDataFromVuZira() {}
};

}  // namespace vantelo::aldun
