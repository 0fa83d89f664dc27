#pragma once

#include "sdk/Export.h"
#include "sdk/FoundDevice.h"

namespace vantelo::sdk {

// What the library tells its host, on the main loop.
class SDK_EXPORT OrvekDelegate : public virtual Owner {
public:
    // Once for each peripheral of a scan.
    virtual void onFoundDevice(const FoundDevice&, const FoundDevices& /*all*/) {}
    // Also at stopScan(), connect() and a lost link, whether or not a scan was running.
    virtual void onScanFinished(const FoundDevices&) {}

    // The reader is ready. In work mode 3 that is once it is authenticated and has its work keys.
    virtual void onDeviceConnected() {}
    // The reader failed one of those steps. A reader that cannot be reached, or stays silent, is never reported.
    virtual void onConnectFailed() {}
    virtual void onDeviceDisconnected() {}

    // An answer: its message type and JSON text with code 0, or MSG_TYPE_NONE with an ErrorCode. The frame is the
    // reader's, in hexadecimal; for an answer given from inside exec(), it is the data again.
    virtual void onResponse(int /*type*/, const QString& /*data*/, int /*code*/, const QString& /*frame*/) {}

    // A second after the event, once initAudio() has been called.
    virtual void headsetPluggIn() {}
    virtual void headsetPullOut() {}
};

}  // namespace vantelo::sdk
