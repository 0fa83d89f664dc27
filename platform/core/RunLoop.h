#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/Owner.h"

namespace vantelo {

using Work = std::function<void()>;
struct ScheduledWork;

// A handle on delayed or repeating work. Assigning to it cancels the work it held; dropping it does not.
class Timer {
public:
    Timer() = default;
    Timer(Timer&&) = default;
    Timer& operator=(Timer&& other) noexcept;

    void cancel();
    // False once cancelled, and for one-shot work from the moment it fires.
    bool isActive() const;

private:
    friend class RunLoop;
    explicit Timer(const std::shared_ptr<ScheduledWork>& work) : work_(work) {}

    std::weak_ptr<ScheduledWork> work_;
};

// A named serial queue. All run loops take turns on the one OS thread, in the order of due time and then of
// posting, so their state needs no locks. Work whose owner is gone is dropped.
class RunLoop {
public:
    static RunLoop& main();
    // Made on first use and kept for the process.
    static RunLoop& named(std::string_view name);
    // The loop whose work is running; the main loop outside all work.
    static RunLoop& current();

    const std::string& name() const { return name_; }
    bool isCurrent() const { return this == &current(); }

    void post(const Owner& owner, Work work);
    Timer after(const Owner& owner, Duration delay, Work work);
    Timer every(const Owner& owner, Duration interval, Work work);
    // "Perform there and wait": a plain call, during which this loop is the current one.
    void perform(const Work& work);

    // Cancels the owner's after() and every() on this loop; what it has posted still runs.
    void cancelDelayed(const Owner& owner);
    // Holds back all work of this loop for a while, as a sleep on its thread would. Pauses add up.
    void pause(Duration duration);

private:
    friend class Scheduler;
    explicit RunLoop(std::string_view name) : name_(name) {}

    std::string name_;
    Duration pausedUntil_ = Duration::min();
    std::map<std::pair<Duration, std::uint64_t>, std::shared_ptr<ScheduledWork>> queue_;
};

// For a call that must block for its result: turns all loops, the caller's too, until the condition holds (true)
// or the time is up (false). The window keeps painting meanwhile, and input waits.
bool runUntil(const std::function<bool()>& condition, Duration timeout);
void runFor(Duration duration);

// As runUntil, for the outermost caller only: a test or a tool in the place of the application's event loop.
bool driveUntil(const std::function<bool()>& condition, Duration timeout);

// Runs the work on the main loop once no call is blocked in runUntil, which is when objects can safely be destroyed.
void whenUnblocked(Work work);

// Drops the work of every loop and ends their pauses, as a new process has none: for a test, between its cases.
void dropAllWork();

}  // namespace vantelo
