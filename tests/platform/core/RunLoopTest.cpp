/*
 * Checks the order in which run loops do their work, and when work is dropped or put off. Work
 * made by note writes its label and the loop it ran on into one trace, so a single string shows
 * both order and place. Apart from the real-clock test, the waits of the fixture's tests are spans
 * of the loops' own clock, moved on by runFor, runUntil or driveUntil.
 */
#include "platform/core/RunLoop.h"

#include <gmock/gmock.h>

#include "platform/core/NotificationCenter.h"

namespace vantelo {
namespace {

struct RunLoops : testing::Test {
    Work note(const std::string& what) {
        // The label is copied, as the work runs after this call has returned; the loop's name is
        // looked up only when it runs.
        return [=, this] { trace += what + '@' + RunLoop::current().name() + ' '; };
    }

    Owner owner;
    RunLoop& main = RunLoop::main();
    RunLoop& radio = RunLoop::named("radio");
    std::string trace;
};

TEST_F(RunLoops, TakeTurnsByDueTimeThenByPosting) {
    main.after(owner, 120s, note("late"));
    radio.post(owner, note("a"));
    main.post(owner, note("b"));
    // Asked for last but traced first: perform does not queue behind what was posted.
    radio.perform(note("now"));
    runFor(119s);
    EXPECT_EQ(trace, "now@radio a@radio b@main ");
    runFor(1s);
    EXPECT_THAT(trace, testing::EndsWith("late@main "));
}

TEST_F(RunLoops, WorkOfADestroyedOwnerNeverRuns) {
    auto gone = std::make_unique<Owner>();
    main.post(*gone, note("posted"));
    const Timer timer = main.every(*gone, 1s, note("tick"));
    gone.reset();
    runFor(5s);
    EXPECT_EQ(trace, "");
    EXPECT_FALSE(timer.isActive());
}

TEST_F(RunLoops, CancelledAndReplacedTimersStaySilent) {
    Timer timer = main.after(owner, 1s, note("replaced"));
    int ticks = 0;
    // Assigning over the handle silences the first timer. The work refers to the variable, so the
    // third tick cancels the timer that is running it.
    timer = main.every(owner, 1s, [&] {
        if (++ticks == 3) timer.cancel();
    });
    radio.after(owner, 1s, note("delayed"));
    radio.post(owner, note("posted"));
    // Drops the delayed work only; what was posted still runs.
    radio.cancelDelayed(owner);
    runFor(10s);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(trace, "posted@radio ");
}

TEST_F(RunLoops, PauseHoldsOneLoopOnly) {
    radio.post(owner, note("held"));
    radio.pause(2s);
    main.after(owner, 1s, note("free"));
    runFor(2s);
    EXPECT_EQ(trace, "free@main held@radio ");
}

TEST_F(RunLoops, NothingIsDestroyedUnderABlockedCall) {
    main.post(owner, [&] {
        whenUnblocked(note("destroy"));
        // Waits inside a running piece of work. The work put off above must not run during this
        // wait, nor before the outer call returns, hence "returned" first.
        EXPECT_FALSE(runUntil([] { return false; }, 1s));
        note("returned")();
    });
    driveUntil([] { return false; }, 2s);
    EXPECT_EQ(trace, "returned@main destroy@main ");
}

TEST_F(RunLoops, RealClockWaitsForItsTimers) {
    Clock::useReal();
    const auto start = std::chrono::steady_clock::now();
    radio.after(owner, 30ms, note("fired"));
    EXPECT_TRUE(runUntil([&] { return !trace.empty(); }, 60s));
    // One millisecond of slack under the 30 ms timer; the 60 s above is only a ceiling.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 29ms);
    EXPECT_FALSE(runUntil([] { return false; }, 10ms));
}

TEST(Notifications, ReachEachLivingObserverOnce) {
    constexpr Notice<int> kPaid{"paid"};
    Owner first, second;
    auto gone = std::make_unique<Owner>();
    std::vector<int> heard;
    for (int appearance = 0; appearance < 2; ++appearance) {
        NotificationCenter::observe(first, kPaid, [&](int fen) {
            heard.push_back(fen);
            // Takes the second observer away while the notice is being delivered, before its turn.
            // The first observes twice yet hears 1250 once.
            NotificationCenter::stopObserving(second, kPaid);
        });
    }
    NotificationCenter::observe(second, kPaid, [&](int) { heard.push_back(-1); });
    NotificationCenter::observe(*gone, kPaid, [&](int) { heard.push_back(-2); });
    gone.reset();
    NotificationCenter::post(kPaid, 1250);
    EXPECT_THAT(heard, testing::ElementsAre(1250));
}

}  // namespace
}  // namespace vantelo
