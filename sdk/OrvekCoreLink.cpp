#include "sdk/Bluetooth/Uuid.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/KeyServer.h"
#include "sdk/OrvekCore.h"

namespace vantelo::sdk {
namespace {

using businesslib::Json;

// A reader needs a moment between turning notifications on and its first command.
constexpr Duration kLinkUpDelay = 300ms;
// A plug makes and breaks its contacts several times on its way.
constexpr Duration kHeadsetDelay = 1s;
constexpr int kAuthRandomSize = 8;

}  // namespace

void OrvekCore::setDeviceType(int deviceType) {
    const auto [service, write, notice] = uuidsOf(deviceType);
    bt_.setServiceUUID(service, write, notice);
}

void OrvekCore::didFoundDevice(const FoundDevice& device, const FoundDevices& all) {
    if (delegate) delegate->onFoundDevice(device, all);
}

void OrvekCore::onScanFinished(const FoundDevices& devices) {
    if (delegate) delegate->onScanFinished(devices);
}

// The device is a copy because the host may change its list in onScanFinished().
void OrvekCore::connect(FoundDevice device) {
    if (const QList<QUuid>& services = device.advertisementData.serviceUuids; !services.isEmpty())
        setDeviceType(services.first() == bluetoothUuid(0xFFF0) ? DEVICE_TYPE_FFF0 : DEVICE_TYPE_FF00);
    communicationMode_ = CommunicationMode::Bluetooth;
    // Another reader than the one linked is linked anew, so that the chain authenticates the reader to be used.
    if (!isBTConnected_ || bt_.selectedPeripheral() != device.peripheral) {
        const Weak<OrvekCore> self = this;
        forgetLink();
        bt_.stopScan();
        if (!self) return;
        bt_.connect(device.peripheral);
    } else if (!linkUpTimer_.isActive()) {
        getDeviceInfo();
    }
    isChainRunning_ = true;
}

void OrvekCore::disconnect() {
    forgetLink();
    bt_.disconnect();
}

void OrvekCore::forgetLink() {
    isBTConnected_ = false;
    awaitedStep_ = MSG_TYPE_NONE;
    linkUpTimer_.cancel();
    requestTimer_.stop();
    issuerAnswerWait_.cancel();
    isIssuerAnswerLate_ = false;
    heldChipStep_.reset();
    frameBuffer_.reset();
    if (exchange_) exchange_->isOver = true;
}

void OrvekCore::didConnected() {
    isBTConnected_ = true;
    linkUpTimer_ = RunLoop::main().after(*this, kLinkUpDelay, [this] {
        if (authenticatesReader())
            getDeviceInfo();
        else if (delegate)
            delegate->onDeviceConnected();
    });
}

void OrvekCore::didUpdateValue(const Bytes& value) {
    frameBuffer_.read(value);
}

void OrvekCore::didDisconnected() {
    forgetLink();
    const Weak<OrvekDelegate> host = delegate;
    bt_.stopScan();
    if (host) host->onDeviceDisconnected();
}

void OrvekCore::initAudio() {
    audio = std::make_unique<OVAudio>();
    audio->delegate = this;
}

void OrvekCore::connectByAudio() {
    communicationMode_ = CommunicationMode::Audio;
    getDeviceInfo();
}

void OrvekCore::didReceiveFromAudio(const Bytes& bytes) {
    RunLoop::main().post(*this, [this, bytes] { frameBufferAudio_.read(bytes); });
}

void OrvekCore::headsetPluggIn() {
    tellOnceSettled(&OrvekDelegate::headsetPluggIn);
}

void OrvekCore::headsetPullOut() {
    tellOnceSettled(&OrvekDelegate::headsetPullOut);
}

void OrvekCore::tellOnceSettled(void (OrvekDelegate::*event)()) {
    RunLoop::main().after(*this, kHeadsetDelay, [this, event] {
        if (delegate) (delegate.get()->*event)();
    });
}

bool OrvekCore::authenticatesReader() const {
    return workMode_ == WORK_MODE_3RD && authType_ == 0;
}

bool OrvekCore::continueChain(const businesslib::Output& reply) {
    const int step = reply.o_msgtype;
    const bool isStep =
        step == MSG_TYPE_GET_DEVICE_INFO || step == MSG_TYPE_DEVICE_AUTH || step == MSG_TYPE_SYNC_WORK_KEYS;
    if (workMode_ != WORK_MODE_3RD || !isStep) return false;
    const bool isChained = authenticatesReader() && isChainRunning_;
    if (isChained && step != awaitedStep_) return true;
    awaitedStep_ = MSG_TYPE_NONE;

    const Json answer = businesslib::c_json_parse(asText(reply.bytes));
    if (answer.text("status") != "00") {
        if (delegate) delegate->onConnectFailed();
        return true;
    }
    if (step == MSG_TYPE_GET_DEVICE_INFO) deviceSn_ = answer.text("device_sn").value_or("");
    if (!isChained) return false;

    if (step == MSG_TYPE_GET_DEVICE_INFO)
        deviceAuth();
    else if (step == MSG_TYPE_DEVICE_AUTH)
        syncWK();
    else if (delegate)
        delegate->onDeviceConnected();
    return true;
}

void OrvekCore::requestStep(int step, std::string_view params) {
    awaitedStep_ = step;
    requestWithMsgType(step, params);
}

void OrvekCore::getDeviceInfo() {
    requestStep(MSG_TYPE_GET_DEVICE_INFO);
}

void OrvekCore::deviceAuth() {
    const Json params = Json::object({{"random_num", kAuthRandomSize}, {"device_sn", deviceSn_}});
    requestStep(MSG_TYPE_DEVICE_AUTH, c_json_to_string(params));
}

void OrvekCore::syncWK() {
    Json params = Json::object({{"device_sn", deviceSn_}});
    for (const auto& kind : businesslib::kWorkKeyKinds) params.add(kind.key("_request"), kind.tag);
    requestStep(MSG_TYPE_SYNC_WORK_KEYS, c_json_to_string(params));
}

}  // namespace vantelo::sdk
