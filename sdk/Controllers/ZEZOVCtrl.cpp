#include "sdk/Controllers/ZEZOVCtrl.h"

#include "sdk/Bluetooth/Uuid.h"
#include "sdk/BusinessLib/Dispatcher.h"
#include "sdk/Common.h"
#include "sdk/Controllers/Ble.h"
#include "sdk/FrameBuffer.h"
#include "sdk/Log.h"
#include "sdk/OutputText.h"
#include "sdk/PlatformHost.h"

namespace vantelo::sdk {
namespace {

void logCode(int code) {
    constexpr const char* kErrors[] = {"ERROR_BUSINESSLIB_INIT", "ERROR_BUSINESSLIB_REQUEST",
                                       "ERROR_BUSINESSLIB_RECV_MPOS", "ERROR_BUSINESSLIB_RECV_SERVER"};
    if (code >= ERROR_BUSINESSLIB_INIT && code <= ERROR_BUSINESSLIB_RECV_SERVER)
        qCDebug(sdkLog, "code:%s", kErrors[code - ERROR_BUSINESSLIB_INIT]);
    else
        qCDebug(sdkLog, "code:%X", code);
}

}  // namespace

class ZEZOVCtrl::Link : public BleDelegate, public FrameBufferDelegate {
public:
    explicit Link(ZEZOVCtrl& controller) : controller_(controller) { bt.delegate = this; }

    Ble bt;

private:
    void didFoundDevice(const FoundDevice& device, const FoundDevices&) override { controller_.list(device); }
    void didConnected() override { controller_.setLinkUp(true); }
    void didDisconnected() override {
        frameBuffer_.reset();
        controller_.setLinkUp(false);
    }
    void didUpdateValue(const Bytes& value) override { frameBuffer_.read(value); }
    void onReadFrame(const Bytes& frame, int) override { controller_.onReadFrame(frame); }

    ZEZOVCtrl& controller_;
    FrameBuffer frameBuffer_{this};
};

ZEZOVCtrl::ZEZOVCtrl(const QString& initData) : link_(std::make_unique<Link>(*this)) {
    installPlatformHost();
    setDeviceType(integerOf(Common::jsonStringToObject(initData)["device_type"]));
    businesslib::businesslib_init(initData.toStdString());
}

ZEZOVCtrl::~ZEZOVCtrl() = default;

void ZEZOVCtrl::setDeviceType(int deviceType) {
    const auto [service, write, notice] = uuidsOf(deviceType);
    setServiceUUID(service, write, notice);
}

void ZEZOVCtrl::setServiceUUID(const QString& service, const QString& writeUUID, const QString& noticeUUID) {
    link_->bt.setServiceUUID(service, writeUUID, noticeUUID);
}

void ZEZOVCtrl::exec(int type, const QVariant& params) {
    commond_ = type;
    switch (type) {
        case kScan:
            return scan(params.toMap());
        case kStopScan:
            return link_->bt.stopScan();
        case kConnect:
            return connect(params.toMap());
        case kDisconnect:
            return link_->bt.disconnect();
        default:
            requestWithMsgType(type, params);
    }
}

void ZEZOVCtrl::scan(const QVariantMap& params) {
    legalDeviceNames_ = params["DeviceNames"].toStringList();
    if (params.contains("Timeout"))
        link_->bt.scan(std::chrono::seconds(params["Timeout"].toInt()));
    else
        link_->bt.scan();
}

void ZEZOVCtrl::list(const FoundDevice& device) {
    const QString& name = device.advertisementData.localName;
    const auto matches = [&](const QString& fragment) { return name.contains(fragment); };
    if (name.isEmpty() || std::ranges::none_of(legalDeviceNames_, matches)) return;
    // A reader is listed once, by its peripheral: its signal strength changes from scan to scan, and it is one reader.
    if (listed_.contains(device.peripheral.identifier)) return;
    listed_.insert(device.peripheral.identifier);
    devices_.append(device);
    report(ZEZOVCtrlDelegate::kDeviceList, devices_);
}

void ZEZOVCtrl::connect(const QVariantMap& params) {
    if (isBTConnected_) return exec(kHandshake);
    const auto device = std::ranges::find(devices_, Peripheral{params["UUID"].toString()}, &FoundDevice::peripheral);
    if (device == devices_.end()) return;
    selectedDevice_ = device->peripheral;
    link_->bt.connect(selectedDevice_);
}

void ZEZOVCtrl::setLinkUp(bool isUp) {
    isBTConnected_ = isUp;
    isConnected = false;
    if (isUp)
        requestWithMsgType(kHandshake);
    else
        report(ZEZOVCtrlDelegate::kDisconnected);
}

int ZEZOVCtrl::requestWithMsgType(int type, const QVariant& params) {
    const QString text = params.typeId() == QMetaType::QString ? params.toString() : QString();
    const auto outcome = businesslib::businesslib_request(type, text.toStdString());
    logCode(outcome.code);
    deliver(outcome.value);
    return outcome.code;
}

void ZEZOVCtrl::onReadFrame(const Bytes& frame) {
    qCDebug(sdkLog, "response:%s", headerOf(frame).c_str());
    const auto [code, output] = businesslib::businesslib_recv_mpos(frame);
    qCDebug(sdkLog, "o_msgtype:%.X", output.o_msgtype);
    qCDebug(sdkLog, "o_buff:%s", statusOf(output.bytes).c_str());
    logCode(code);
    if (output.o_msgtype != kHandshake) return deliver(output);
    if (statusOf(output.bytes) != "00") return;
    isConnected = true;
    report(ZEZOVCtrlDelegate::kConnected, selectedDevice_);
}

void ZEZOVCtrl::deliver(const businesslib::Output& output) {
    if (output.o_msgtype == MSG_TYPE_SEND_MPOS)
        requestPosWithFrame(output.bytes);
    else
        report(output.o_msgtype, textOf(output.bytes));
}

void ZEZOVCtrl::requestPosWithFrame(const Bytes& frame) {
    qCDebug(sdkLog, "request:%s", headerOf(frame).c_str());
    link_->bt.writeValue(frame);
}

void ZEZOVCtrl::testHandleZEZOVCtrlDelegate(int type) {
    report(type, QString(""));
}

void ZEZOVCtrl::report(int type, const ZEZOVCtrlDelegate::Message& message) {
    if (delegate) delegate->handleZEZOVCtrlDelegate(type, message);
}

}  // namespace vantelo::sdk
