#pragma once

#include "platform/core/RunLoop.h"

namespace vantelo::sdk {

// A countdown on the run loop that starts it. Starting it stops what it ran before, and it ends with the object.
class CountdownTimer {
public:
    // If it repeats, then once a second.
    void startCountdown(Duration countdown, Work action, bool repeats = false);
    void startWithFireTime(Duration fireTime, Duration interval, Work action, bool repeats);
    void stop() { timer_.cancel(); }

private:
    Owner owner_;
    Timer timer_;
};

}  // namespace vantelo::sdk
