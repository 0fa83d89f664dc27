#include "sdk/CountdownTimer.h"

namespace vantelo::sdk {

void CountdownTimer::startCountdown(Duration countdown, Work action, bool repeats) {
    startWithFireTime(countdown, 1s, std::move(action), repeats);
}

void CountdownTimer::startWithFireTime(Duration fireTime, Duration interval, Work action, bool repeats) {
    timer_ = RunLoop::current().after(owner_, fireTime, [=, this] {
        if (repeats) timer_ = RunLoop::current().every(owner_, interval, action);
        action();
    });
}

}  // namespace vantelo::sdk
