#include "app/binding/BindZEZovViewController.h"

#include "app/binding/ReaderLinkPicture.h"
#include "app/binding/ZezovLink.h"
#include "app/shell/Unity.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Location.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;
using zezov::DezErezoController;

namespace {

const bool kIsScene = Unity::addScene<BindZEZovViewController>("BindZEZovViewController");

const ReaderFamily& family() {
    return ReaderFamily::of(ReaderFamily::Zezov);
}

}  // namespace

void BindZEZovViewController::viewDidLoad() {
    addleftAndTitle("音频设备绑定");
    Label* hint = label("请将ZEZOV插入手机耳机孔\n并把音量调到最大", scaled(14), kSecondary)->centred()->wrapped();
    setContent(page({column({new ReaderLinkPicture(family()), hint}, 20)->filled(kWhite, kRadius)->padded(kGap, 36)}));
}

void BindZEZovViewController::viewWillAppear() {
    BindReaderViewController::viewWillAppear();
    if (devices().location->isAllowed()) return findCity([this] { startReader(); });
    Alert::show({"提示", "定位服务当前可能尚未打开，请设置打开！"}, *this, [this](int) { pop(); });
}

void BindZEZovViewController::viewWillDisappear() {
    BindReaderViewController::viewWillDisappear();
    serialProgress_.reset();
    destroyZEZOV();
}

void BindZEZovViewController::startReader() {
    DezErezoController& reader = creatZEZOV(*this);
    if (reader.isDevicePresent()) reader.getDeviceInfo();
}

void BindZEZovViewController::onDevicePlugged() {
    serialProgress_ = showProgress("正在获取ZEZOV序列号,请稍候...");
    DezErezoController::sharedController().getDeviceInfo();
}

void BindZEZovViewController::onDeviceUnplugged() {
    serialProgress_.reset();
    CustomAlertView::showMsg("请连接ZEZOV完成绑定");
}

void BindZEZovViewController::onReturnDeviceInfo(const QVariantMap& deviceInfo) {
    serialProgress_.reset();
    if (!checkZezovBattery(deviceInfo)) return;
    if (!deviceInfo.contains("csn")) return CustomAlertView::showMsg("获取序列号失败,请重新连接ZEZOV");
    loadData(Util::getVirtualSn(deviceInfo["csn"].toString()));
}

void BindZEZovViewController::onError(zezov::ErrorType type, const QString&) {
    serialProgress_.reset();
    if (type != zezov::ErrorType::CommandNotAvailable) return showZezovError(type);
    CustomAlertView::showMsg("您的系统不支持该功能\n或者您的其他程序占用了耳机和麦克风，请检查,重新运行程序！");
}

void BindZEZovViewController::loadData(const QString& virSn) {
    if (virSn.isEmpty() || std::exchange(isRequestSent_, true)) return;
    DezErezoController::sharedController().setDetectDeviceChange(false);
    const auto showRefusal = [this](const QString& msg) {
        Alert::show({"提示", msg.isEmpty() ? "绑定失败" : msg}, *this, [this](int) { popToOpener(); });
    };
    bind(family().cut(virSn), virSn, showRefusal, [this] { flashAndPop("绑定失败"); });
}

}  // namespace vantelo
