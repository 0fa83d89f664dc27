/*
 * Tells the time from the system or from a virtual clock that moves only when told to. Both share
 * one monotonic scale, so switching between them does not make elapsed time jump.
 */
#include "platform/core/Clock.h"

#include <algorithm>

namespace vantelo {
namespace {

struct {
    bool isVirtual = false;
    Duration virtualElapsed{};
    // Added to the steady clock so that real time continues from where virtual time stopped.
    Duration realOffset{};
    qint64 epochMillisecondsAtZero = 0;
} state;

Duration steadyNow() {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

Duration Clock::elapsed() {
    return state.isVirtual ? state.virtualElapsed : steadyNow() + state.realOffset;
}

QDateTime Clock::now() {
    if (!state.isVirtual) return QDateTime::currentDateTime();
    return QDateTime::fromMSecsSinceEpoch(state.epochMillisecondsAtZero + state.virtualElapsed / 1ms);
}

void Clock::useVirtual(const QDateTime& now) {
    // Whole milliseconds, so that the calendar ticks at the same moments in every run.
    useVirtual(now, state.isVirtual ? elapsed() : std::chrono::ceil<std::chrono::milliseconds>(elapsed()));
}

void Clock::useVirtual(const QDateTime& now, Duration start) {
    state.virtualElapsed = start;
    // The date at elapsed zero. With a date of 10000 ms at a start of 2 s it is 8000, so at 3 s
    // now() gives 11000.
    state.epochMillisecondsAtZero = now.toMSecsSinceEpoch() - start / 1ms;
    state.isVirtual = true;
}

void Clock::useReal() {
    // Must be worked out before the flag changes, while elapsed() still gives the virtual time.
    state.realOffset = elapsed() - steadyNow();
    state.isVirtual = false;
}

bool Clock::isVirtual() {
    return state.isVirtual;
}

void Clock::advanceTo(Duration elapsed) {
    // An earlier time is ignored, so the clock never runs backwards.
    state.virtualElapsed = std::max(state.virtualElapsed, elapsed);
}

}  // namespace vantelo
