#pragma once

#include <functional>

#include "platform/ui/Screen.h"
#include "readers/zezov/DezErezoControllerDelegate.h"

namespace vantelo {

// Finds out for a screen whether the merchant's reader can read a card now, or has to be connected first.
class ReaderReadiness : private zezov::DezErezoControllerDelegate {
public:
    // Only a ZEZOV reader is asked who it is. A connected Bluetooth reader counts as the merchant's.
    enum class Outcome { Ready, NotConnected, OtherReader };
    using Completion = std::function<void(Outcome)>;

    explicit ReaderReadiness(ui::Screen& screen) : screen_(screen) {}

    // Completes at once, or when a ZEZOV reader has answered. It does not for a serial of no family, nor when the
    // ZEZOV reader is unplugged meanwhile, fails or is low on battery, of which the merchant is told here.
    void check(const QString& posSn, Completion completion);
    // The screen calls this when it leaves the view.
    void release();

private:
    void askZezov(const QString& posSn, Completion completion);
    Completion endZezovCheck();
    void onReturnDeviceInfo(const QVariantMap& deviceInfo) override;
    void onDeviceUnplugged() override { endZezovCheck(); }
    void onError(zezov::ErrorType type, const QString&) override;

    ui::Screen& screen_;
    QString posSn_;
    Completion completion_;
    std::shared_ptr<ui::ProgressView> zezovHub_;
    bool isZezovAttached_ = false;
};

}  // namespace vantelo
