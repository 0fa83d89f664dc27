#pragma once

#include <QObject>

#include "sandbox/wire/ThreadClock.h"

namespace vantelo {

// The sanitizers slow every step, so there the pace is not the product's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kIsSanitized = true;
#else
inline constexpr bool kIsSanitized = false;
#endif

// The longest time, from when this was made, between two turns of the main loop: a window draws and answers only
// when the loop turns. A beat posted to the loop comes at each turn and posts the next. The time is the thread's own,
// so that a busy machine, which only keeps the loop waiting for a processor, does not lengthen it; and the sandbox's
// work in the place of another machine, a server's answer, is left out of the turn that it fell in, as on a phone it
// runs elsewhere. What the phone does with the answer counts in full.
class LoopPace : private QObject {
public:
    LoopPace();

    ThreadClock::duration longestStill() const;

private:
    bool event(QEvent* event) override;
    void postBeat();
    // The thread's time less the work done elsewhere, so far.
    static ThreadClock::duration own();

    ThreadClock::duration last_ = own();
    ThreadClock::duration longest_{};
};

// Far longer than any step of the product's own takes, far shorter than laying out a reply's worth of text.
inline constexpr auto kLongestStill = std::chrono::milliseconds(100);
// A busy machine now and then stills one walk of a step for a moment, where a cost that grows with the text stills
// each: so a walk that is too still is walked again, up to so many times in all. The first walk alone meets what is
// done once (a list read or a table built on first use), so it must keep within a wider bound, which no load
// stretches a step of the product's to.
inline constexpr int kStillWalks = 3;
inline constexpr auto kLongestFirstStill = std::chrono::milliseconds(250);

// Judges one walk of a step, the first numbered 1: a failure past the first walk's bound, or past the narrow one on
// the last walk. True when no walk is to follow: the walk kept within the narrow bound, it was the last, failed or not,
// or it ran under the sanitizers; false when it is to be walked again.
bool keptTheWindowAnswering(ThreadClock::duration still, int walk);

}  // namespace vantelo
