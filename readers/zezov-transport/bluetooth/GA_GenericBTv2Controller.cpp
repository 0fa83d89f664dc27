#include "readers/zezov-transport/bluetooth/GA_GenericBTv2Controller.h"

#include "platform/core/Shared.h"
#include "readers/zezov-transport/TransportLog.h"
#include "readers/zezov-transport/bluetooth/GA_EADSessionController.h"
#include "readers/zezov-transport/bluetooth/Packets.h"

namespace vantelo::zezov {
namespace {

constexpr int kLinkLostError = 0;
constexpr int kShortFrameError = 2;
// An accessory's header is one byte longer than ours.
constexpr std::size_t kReceivedHeaderSize = 8;
constexpr Duration kPollingInterval = 1s;

}  // namespace

GA_GenericBTv2Controller& GA_GenericBTv2Controller::sharedInstance() {
    static Shared<GA_GenericBTv2Controller> controller([] { return new GA_GenericBTv2Controller; });
    return *controller;
}

void GA_GenericBTv2Controller::releaseSharedController() {
    stopBTv2ConnectionAndReleaseResource();
    delegate = nullptr;
    objClientCode = kC06Client;
}

void GA_GenericBTv2Controller::startPollingDetect_BTv2() {
    RunLoop& loop = RunLoop::current();
    pollingDetectTimeout_ =
        loop.after(*this, Duration(1s) * pollingDetectTimeout, [this] { handlePollingDetectTimeout_BTv2(); });
    pollingDetect_ = loop.after(*this, kPollingInterval, [this] { pollingDetect_BTv2(); });
}

void GA_GenericBTv2Controller::stopPollingDetect_BTv2() {
    pollingDetect_.cancel();
    pollingDetectTimeout_.cancel();
}

void GA_GenericBTv2Controller::stopBTv2ConnectionAndReleaseResource() {
    stopPollingDetect_BTv2();
    targetDeviceNameArray.clear();
    targetProtocolStringArray.clear();
    pollingDetectTimeout = 1;
    isConnectedBTv2Device_ = false;
}

// An empty name to look for would match every accessory, so it matches none.
bool GA_GenericBTv2Controller::isAccessoryNameValid(const QString& name) const {
    return std::ranges::any_of(targetDeviceNameArray, [&](const QString& target) {
        return !target.isEmpty() && name.contains(target, Qt::CaseInsensitive);
    });
}

void GA_GenericBTv2Controller::sendBTv2Data(ByteView data) {
    GA_EADSessionController::sharedController().writeData(accessoryFrame(data));
}

void GA_GenericBTv2Controller::performSelector_onBTv2OpenedSession() {
    isConnectedBTv2Device_ = true;
    if (delegate) delegate->onBTv2OpenedSession();
}

void GA_GenericBTv2Controller::onRawBTv2DataReceived(ByteView frame) {
    if (!delegate) return;
    if (frame.size() < kReceivedHeaderSize + 2) return delegate->onBTv2Error(kShortFrameError);
    if (objClientCode == kC06Client || objClientCode == kStuffedC05Client || objClientCode == kIntegratedClient)
        delegate->onBTv2DataReceived(frame.first(frame.size() - 1).subspan(kReceivedHeaderSize));
    else
        qCWarning(transportLog, "*** Not yet implemented ***");
}

void GA_GenericBTv2Controller::onBTv2Error(int code) {
    if (code == kLinkLostError) isConnectedBTv2Device_ = false;
    if (delegate) delegate->onBTv2Error(code);
}

}  // namespace vantelo::zezov
