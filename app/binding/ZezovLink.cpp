/*
 * Gathers the steps for driving the one shared ZEZOV controller: attaching and leaving, judging
 * battery and serial from the device information, and turning error types into alerts. A screen
 * passes itself to creatZEZOV and calls destroyZEZOV when it leaves.
 */
#include "app/binding/ZezovLink.h"

#include "app/binding/ReaderFamily.h"
#include "app/shell/CustomAlertView.h"
#include "readers/zezov-legacy/DezErezo0Controller.h"

namespace vantelo {

using zezov::DezErezoController;
using zezov::ErrorType;

namespace {

constexpr int kLowBatteryPercent = 10;

constexpr std::pair<ErrorType, const char*> kErrorTexts[] = {
    {ErrorType::CommError, "请检查音频设备电量是否充足，或是否损坏，或重新连接试试！"},
    {ErrorType::AudioFailToStart, "音频设备没有启动，请检查！"},
    {ErrorType::CommandNotAvailable, "未知错误，请稍后重试！"},
    {ErrorType::AudioRecordingPermissionDenied, "您的麦克风被禁用了。\n请在\"设置 —> 隐私 —> 霁榕\"中设置为可用。"},
    {ErrorType::OtherAudioIsPlaying, "其他软件占用了音频功能，请检查！"},
};

}  // namespace

DezErezoController& creatZEZOV(zezov::DezErezoControllerDelegate& delegate) {
    zezov::DezErezo0Controller::joinIntegratedCore();
    DezErezoController& reader = DezErezoController::sharedController();
    reader.setDelegate(&delegate);
    reader.setDetectDeviceChange(true);
    reader.startAudio();
    return reader;
}

void destroyZEZOV() {
    DezErezoController& reader = DezErezoController::sharedController();
    // Without a delegate there is nothing to undo, so a repeated call ends here.
    if (!reader.delegate()) return;
    reader.setDelegate(nullptr);
    reader.setDetectDeviceChange(false);
}

bool checkZezovBattery(const QVariantMap& deviceInfo) {
    // A missing or unreadable percentage converts to 0 and so counts as low.
    if (static_cast<int>(deviceInfo["batteryPercentage"].toDouble()) > kLowBatteryPercent) return true;
    CustomAlertView::showMsg("当前电量不足，请及时充电，否则可能无法正常交易！");
    return false;
}

bool checkZezovReader(const QVariantMap& deviceInfo, const QString& posSn) {
    // The battery is judged first, so a weak reader that is also the wrong one raises a single
    // alert, about its battery.
    if (!checkZezovBattery(deviceInfo)) return false;
    if (isMerchantsZezov(deviceInfo, posSn)) return true;
    showZezovMismatch();
    return false;
}

bool isMerchantsZezov(const QVariantMap& deviceInfo, const QString& posSn) {
    return ReaderFamily::of(ReaderFamily::Zezov).matches(deviceInfo["csn"].toString(), posSn);
}

void showZezovMismatch() {
    CustomAlertView::showMsg("当前ZEZOV与商户绑定的ZEZOV不匹配!");
}

QString zezovErrorText(ErrorType type) {
    for (const auto& [known, text] : kErrorTexts)
        if (known == type) return text;
    return {};
}

void showZezovError(ErrorType type) {
    // A type outside the table gives a null text and shows nothing. The test is for null, so it
    // relies on zezovErrorText returning a default QString there.
    if (const QString text = zezovErrorText(type); !text.isNull()) CustomAlertView::showMsg(text);
}

}  // namespace vantelo
