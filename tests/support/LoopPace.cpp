/*
 * Measures how long the event loop goes without turning, by an event that posts itself again each
 * time it is handled. Each beat compares the thread's own time with that of the beat before and
 * keeps the longest gap.
 */
#include "tests/support/LoopPace.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include "sandbox/wire/ElsewhereWork.h"

namespace vantelo {
namespace {

const auto kBeat = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

LoopPace::LoopPace() {
    postBeat();
}

ThreadClock::duration LoopPace::longestStill() const {
    // Counts the gap still open since the last beat, or a long step that has just ended would be
    // missed.
    return std::max(longest_, own() - last_);
}

ThreadClock::duration LoopPace::own() {
    return ThreadClock::now().time_since_epoch() - sandbox::ElsewhereWork::spent();
}

bool LoopPace::event(QEvent* event) {
    if (event->type() != kBeat) return QObject::event(event);
    const ThreadClock::duration now = own();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
    postBeat();
    return true;
}

void LoopPace::postBeat() {
    QCoreApplication::postEvent(this, new QEvent(kBeat));
}

bool keptTheWindowAnswering(ThreadClock::duration still, int walk) {
    if (kIsSanitized) return true;
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(still).count();
    if (walk == 1) {
        EXPECT_LT(still, kLongestFirstStill) << milliseconds << " ms, the first walk";
    }
    // At 120 ms the first walk passes its wider bound but returns false, to be walked again; the
    // third fails and returns true.
    const bool isAnswering = still < kLongestStill;
    const bool isLast = walk >= kStillWalks;
    EXPECT_TRUE(isAnswering || !isLast) << milliseconds << " ms, the last of " << kStillWalks
                                        << " walks that were each too still";
    return isAnswering || isLast;
}

}  // namespace vantelo
