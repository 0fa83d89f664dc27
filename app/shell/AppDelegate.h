#pragma once

#include <QStringList>
#include <memory>

#include "platform/devices/Push.h"
#include "platform/ui/Window.h"

namespace vantelo {

// Starts the application on the installed devices: the window with the login screen, and the push channel.
class AppDelegate : public PushDelegate {
public:
    AppDelegate();

    ui::Window& window() { return *window_; }

private:
    void onChannelBound(const QString& channelId) override;
    void onPush(const QJsonObject& userInfo) override;

    void tellMissing(const QString& module);

    std::unique_ptr<ui::Window> window_ = std::make_unique<ui::Window>();
    // The missing modules told since the merchant last tapped or typed.
    QStringList told_;
    std::unique_ptr<QObject> inputWatch_;
};

}  // namespace vantelo
