#pragma once

#include <QStringList>

#include "platform/core/RunLoop.h"
#include "readers/zezov-transport/TransportTypes.h"
#include "readers/zezov-transport/bluetooth/LinkDelegates.h"

namespace vantelo::zezov {

// The Bluetooth classic link: accessory framing and link state. It has no radio, so searching and connecting have
// no effect, and a session opens only when performSelector_onBTv2OpenedSession() says so.
class GA_GenericBTv2Controller : public Owner {
public:
    static GA_GenericBTv2Controller& sharedInstance();
    void releaseSharedController();

    void scanBTv2Device(const QStringList& /*names*/, const QStringList& /*protocols*/, int /*pollingTimeout*/) {}
    void scanAndConnectFirstMatch(const QStringList& /*names*/, const QStringList& /*protocols*/, int /*timeout*/) {}
    void connectBTv2Device(const QVariant& /*accessory*/) {}
    void stopBTv2ConnectionAndReleaseResource();
    // Looks for the accessory every second, for pollingDetectTimeout seconds. Without a radio nothing is found.
    void startPollingDetect_BTv2();
    void stopPollingDetect_BTv2();
    bool isPollingDetect_BTv2() const { return pollingDetect_.isActive() || pollingDetectTimeout_.isActive(); }
    bool isConnectedBTv2Device() const { return isConnectedBTv2Device_; }
    bool isAccessoryNameValid(const QString& name) const;
    void sendBTv2Data(ByteView data);

    void performSelector_onBTv2OpenedSession();
    void onRawBTv2DataReceived(ByteView frame);
    void onBTv2Error(int code);

    Weak<GA_GenericBTv2ControllerDelegate> delegate;
    int objClientCode = kC06Client;
    QStringList targetDeviceNameArray;
    QStringList targetProtocolStringArray;
    int pollingDetectTimeout = 1;

private:
    GA_GenericBTv2Controller() = default;

    void pollingDetect_BTv2() {}
    void handlePollingDetectTimeout_BTv2() {}

    bool isConnectedBTv2Device_ = false;
    Timer pollingDetect_;
    Timer pollingDetectTimeout_;
};

}  // namespace vantelo::zezov
