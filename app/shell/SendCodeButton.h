#pragma once

#include "platform/ui/Button.h"

namespace vantelo {

// The button that asks for an SMS code and then counts down a minute, during which it is disabled.
class SendCodeButton : public ui::Button, private Owner {
public:
    struct Titles {
        QString first = "获取验证码";
        // %1 is the seconds left.
        QString waiting = "%1秒后重发";
        QString again = "再次获取";
    };

    SendCodeButton(Titles titles, Work onTap);

    // Also when it is stopped.
    Work onCountdownEnd;

    // Shows 60 at once.
    void startCountdown();
    void stopCountdown();
    bool isCountingDown() const { return tick_.isActive(); }

private:
    void showSecondsLeft(int seconds);

    Titles titles_;
    Timer tick_;
};

}  // namespace vantelo
