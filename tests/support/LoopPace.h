#pragma once

#include <QObject>

#include "tests/support/ThreadClock.h"

namespace vantelo {

// The sanitizers slow every step, so there the pace is not the product's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kIsSanitized = true;
#else
inline constexpr bool kIsSanitized = false;
#endif

// The longest time, from when this was made, between two turns of the main loop: a window draws and answers only
// when the loop turns. A beat posted to the loop comes at each turn and posts the next. The time is the thread's own,
// so that a busy machine, which only keeps the loop waiting for a processor, does not lengthen it.
class LoopPace : private QObject {
public:
    LoopPace();

    ThreadClock::duration longestStill() const;

private:
    bool event(QEvent* event) override;
    void postBeat();

    ThreadClock::time_point last_ = ThreadClock::now();
    ThreadClock::duration longest_{};
};

}  // namespace vantelo
