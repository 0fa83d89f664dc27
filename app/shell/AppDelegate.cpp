#include "app/shell/AppDelegate.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/shell/CustomAlertView.h"
#include "app/shell/InstalledParts.h"
#include "app/shell/Notices.h"
#include "app/shell/Unity.h"
#include "platform/core/BackendModule.h"
#include "platform/core/UserSettings.h"
#include "platform/devices/Devices.h"

namespace vantelo {
namespace {

class InputWatch : public QObject {
public:
    explicit InputWatch(std::function<void()> onInput) : onInput_(std::move(onInput)) {}

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) onInput_();
        return false;
    }

    std::function<void()> onInput_;
};

}  // namespace

AppDelegate::AppDelegate() {
    installed::logWhatIsMissing();
    window_->setWindowTitle("霁榕");
    window_->navigation().push(Unity::getXibViewController("LoginViewController"));
    devices().push->bindChannel(*this);
    inputWatch_ = std::make_unique<InputWatch>([this] {
        if (!CustomAlertView::isShowingProgramIncomplete()) told_.clear();
    });
    QCoreApplication::instance()->installEventFilter(inputWatch_.get());
    // Told once the work in hand is done, so that it comes before whatever fails for the same want.
    NotificationCenter::observe(*this, BackendModule::kMissing, [this](const QString& module) {
        RunLoop::main().post(*this, [this, module] { tellMissing(module); });
    });
}

// Once until the merchant does something: a screen that tries again by itself, as a reader's connect screen does, tells
// it once, and what the merchant tries anew is told anew. The tap that closes the alert tries nothing.
void AppDelegate::tellMissing(const QString& module) {
    if (told_.contains(module)) return;
    told_ << module;
    CustomAlertView::showProgramIncomplete();
}

void AppDelegate::onChannelBound(const QString& channelId) {
    UserSettings::standard().set("channelId", channelId);
}

void AppDelegate::onPush(const QJsonObject& userInfo) {
    NotificationCenter::post(notices::kPayResultInfo, userInfo);
}

}  // namespace vantelo
