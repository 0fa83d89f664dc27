#include "app/shell/AppDelegate.h"

#include "app/shell/CustomAlertView.h"
#include "app/shell/Notices.h"
#include "app/shell/Unity.h"
#include "platform/core/BackendModule.h"
#include "platform/core/UserSettings.h"
#include "platform/devices/Devices.h"

namespace vantelo {

AppDelegate::AppDelegate() {
    window_->setWindowTitle("霁榕");
    window_->navigation().push(Unity::getXibViewController("LoginViewController"));
    devices().push->bindChannel(*this);
    // Told once the work in hand is done, so that it comes before whatever fails for the same want.
    NotificationCenter::observe(*this, BackendModule::kMissing, [this](const QString& module) {
        RunLoop::main().post(*this, [this, module] { tellMissing(module); });
    });
}

// Once for each screen: one that tries again and again, as a reader's connect screen does, tells it once.
void AppDelegate::tellMissing(const QString& module) {
    ui::Screen* const shown = window_->navigation().shown();
    QPointer<ui::Screen>& toldOn = toldOn_[module];
    if (toldOn && toldOn == shown) return;
    toldOn = shown;
    CustomAlertView::showProgramIncomplete();
}

void AppDelegate::onChannelBound(const QString& channelId) {
    UserSettings::standard().set("channelId", channelId);
}

void AppDelegate::onPush(const QJsonObject& userInfo) {
    NotificationCenter::post(notices::kPayResultInfo, userInfo);
}

}  // namespace vantelo
