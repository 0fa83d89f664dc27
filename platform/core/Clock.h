#pragma once

#include <QDateTime>
#include <chrono>

namespace vantelo {

using Duration = std::chrono::microseconds;
using namespace std::chrono_literals;

// The one source of time: the system's, or a virtual one that moves only when the run loops have nothing due.
class Clock {
public:
    // Monotonic, from an arbitrary start.
    static Duration elapsed();
    // The local date and time.
    static QDateTime now();

    // Switches to the virtual clock, or sets its date and time. Pending timers keep their distance.
    static void useVirtual(const QDateTime& now);
    // And from this monotonic time, so that what moves with it (a spinner) is drawn alike in every run. Only while no
    // timer is pending, since they would not keep their distance.
    static void useVirtual(const QDateTime& now, Duration elapsed);
    static void useReal();
    static bool isVirtual();

private:
    friend class Scheduler;
    static void advanceTo(Duration elapsed);
};

}  // namespace vantelo
