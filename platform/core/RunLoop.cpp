/*
 * Queues work per loop and runs it in the order in which it falls due across all loops. Posts and
 * timers enter their loop's queue through schedule(); turnUntil() takes them out, runs them and
 * waits in between, called either by code that waits for a condition or by the Qt alarm. Under a
 * virtual clock nothing sleeps: time jumps to the next due moment, and no alarm is set. Work whose
 * owner has ended is discarded at its turn.
 */
#include "platform/core/RunLoop.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTimer>
#include <optional>
#include <utility>
#include <vector>

namespace vantelo {

struct ScheduledWork {
    RunLoop* loop;
    Owner::Token owner;
    Work work;
    bool isDelayed = false;
    std::optional<Duration> interval;
    // The key in the loop's queue: the due moment, then a running number. The number keeps work
    // due at the same moment in the order it was queued, and keeps keys unique, so cancelling
    // erases no other work.
    std::pair<Duration, std::uint64_t> place;
    bool isActive = true;
};

// Chooses the next work among all loops. Under the real clock one Qt timer wakes it, so an idle process sleeps.
class Scheduler : public Owner {
public:
    static Scheduler& instance() {
        static auto* scheduler = new Scheduler;
        return *scheduler;
    }

    RunLoop& loop(std::string_view name) {
        for (const auto& loop : loops_)
            if (loop->name_ == name) return *loop;
        // Held by pointer, so references to a loop stay valid as the list grows.
        return *loops_.emplace_back(new RunLoop(name));
    }

    std::shared_ptr<ScheduledWork> schedule(ScheduledWork work, Duration delay) {
        auto scheduled = std::make_shared<ScheduledWork>(std::move(work));
        enqueue(scheduled, Clock::elapsed() + std::max(delay, Duration::zero()));
        return scheduled;
    }

    static void cancel(ScheduledWork& work) {
        // Work that is running has already left the queue, so erasing finds nothing; the cleared
        // flag is then what keeps repeating work from being queued again.
        work.isActive = false;
        work.loop->queue_.erase(work.place);
    }

    // The condition is asked again before each piece of work. With a virtual clock at 0, a timeout
    // of 100 and work due at 30 and 150, the clock moves to 30, the first work runs, the clock
    // moves to 100 and the answer is false, with the second still queued.
    bool turnUntil(const std::function<bool()>& condition, Duration timeout) {
        const Duration deadline = Clock::elapsed() + timeout;
        while (!condition()) {
            const std::optional<Turn> turn = nextTurn();
            const bool isInTime = turn && turn->due <= deadline;
            if (isInTime && turn->due <= Clock::elapsed()) {
                run(*turn->loop);
            } else if (Clock::elapsed() >= deadline) {
                wakeForNextTurn();
                return false;
            } else {
                waitUntil(isInTime ? turn->due : deadline);
            }
        }
        // The wait may have set the one alarm to its own deadline, so it is set again for the work
        // that remains.
        wakeForNextTurn();
        return true;
    }

    bool blockUntil(const std::function<bool()>& condition, Duration timeout) {
        ++blockedCalls_;
        const bool result = turnUntil(condition, timeout);
        // Blocking calls nest, so held-back work is released only when the outermost one ends. It
        // is posted, not run here, and is held back again if another call blocks by then.
        if (--blockedCalls_ == 0)
            for (Work& work : std::exchange(heldBack_, {})) whenUnblocked(std::move(work));
        return result;
    }

    void whenUnblocked(Work work) {
        RunLoop::main().post(*this, [this, work = std::move(work)] {
            if (blockedCalls_ > 0) return heldBack_.push_back(work);
            work();
        });
    }

    void dropAll() {
        for (const auto& loop : loops_) {
            for (const auto& [place, work] : loop->queue_) work->isActive = false;
            loop->queue_.clear();
            loop->pausedUntil_ = Duration::min();
        }
        heldBack_.clear();
    }

    RunLoop* current = nullptr;

private:
    struct Turn {
        Duration due;
        std::uint64_t order;
        RunLoop* loop;
    };

    void enqueue(const std::shared_ptr<ScheduledWork>& work, Duration due) {
        work->place = {due, nextOrder_++};
        work->loop->queue_.emplace(work->place, work);
        wakeForNextTurn();
    }

    std::optional<Turn> nextTurn() const {
        std::optional<Turn> next;
        for (const auto& loop : loops_) {
            if (loop->queue_.empty()) continue;
            const auto [due, order] = loop->queue_.begin()->first;
            // A pause delays a loop's turn without changing its queue. Work due at 20 in a loop
            // paused until 50 comes after work due at 40 in another loop.
            const Turn turn{std::max(due, loop->pausedUntil_), order, loop.get()};
            if (!next || std::pair(turn.due, turn.order) < std::pair(next->due, next->order)) next = turn;
        }
        return next;
    }

    void run(RunLoop& loop) {
        const std::shared_ptr<ScheduledWork> work = loop.queue_.begin()->second;
        // Taken out before it runs, so that a nested turnUntil() inside the work cannot pick it
        // again.
        loop.queue_.erase(loop.queue_.begin());
        // One-time work counts as inactive while it runs. Repeating work stays active unless
        // cancelled meanwhile; with an interval of 10, a turn due at 20 that ends at 47 is queued
        // for 47, not 30.
        work->isActive = work->interval.has_value();
        if (work->owner.expired()) return;
        loop.perform(work->work);
        // Repeating work is queued again only now, so that it cannot run inside itself; missed turns are skipped.
        if (work->isActive) enqueue(work, std::max(work->place.first + *work->interval, Clock::elapsed()));
    }

    void waitUntil(Duration moment) {
        if (Clock::isVirtual()) return Clock::advanceTo(moment);
        wakeAt(moment);
        // The alarm then only ends the wait, and the turnUntil() that is waiting runs the work
        // itself, asking its condition in between.
        const QScopedValueRollback waiting(isWaiting_, true);
        // Qt's handlers called during the wait are not the work of the loop that waits, so
        // current() gives them the main loop.
        const QScopedValueRollback<RunLoop*> outsideWork(current, nullptr);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }

    void wakeForNextTurn() {
        if (Clock::isVirtual()) return;
        if (const std::optional<Turn> turn = nextTurn()) wakeAt(turn->due);
    }

    void wakeAt(Duration moment) {
        if (!alarm_) {
            alarm_ = new QTimer;
            alarm_->setSingleShot(true);
            alarm_->setTimerType(Qt::PreciseTimer);
            alarm_->callOnTimeout([this] {
                if (!isWaiting_) turnUntil([] { return false; }, Duration::zero());
            });
        }
        // Rounded up, as 2.3 ms to 3 ms, since an alarm that fires early would find nothing due.
        alarm_->start(std::max(std::chrono::ceil<std::chrono::milliseconds>(moment - Clock::elapsed()), 0ms));
    }

    std::vector<std::unique_ptr<RunLoop>> loops_;
    std::vector<Work> heldBack_;
    std::uint64_t nextOrder_ = 0;
    int blockedCalls_ = 0;
    bool isWaiting_ = false;
    QTimer* alarm_ = nullptr;
};

Timer& Timer::operator=(Timer&& other) noexcept {
    cancel();
    work_ = std::move(other.work_);
    return *this;
}

void Timer::cancel() {
    if (const auto work = work_.lock()) Scheduler::cancel(*work);
}

bool Timer::isActive() const {
    const auto work = work_.lock();
    // Work of an ended owner stays queued and flagged active until its turn, so the owner is asked
    // too.
    return work && work->isActive && !work->owner.expired();
}

RunLoop& RunLoop::main() {
    static RunLoop& loop = named("main");
    return loop;
}

RunLoop& RunLoop::named(std::string_view name) {
    return Scheduler::instance().loop(name);
}

RunLoop& RunLoop::current() {
    RunLoop* running = Scheduler::instance().current;
    return running ? *running : main();
}

void RunLoop::post(const Owner& owner, Work work) {
    Scheduler::instance().schedule({this, owner.token(), std::move(work)}, Duration::zero());
}

Timer RunLoop::after(const Owner& owner, Duration delay, Work work) {
    return Timer(Scheduler::instance().schedule({this, owner.token(), std::move(work), true}, delay));
}

Timer RunLoop::every(const Owner& owner, Duration interval, Work work) {
    return Timer(Scheduler::instance().schedule({this, owner.token(), std::move(work), true, interval}, interval));
}

void RunLoop::perform(const Work& work) {
    const QScopedValueRollback running(Scheduler::instance().current, this);
    work();
}

void RunLoop::cancelDelayed(const Owner& owner) {
    const auto life = owner.token().lock();
    // Collected first, because cancelling erases from the queue being walked.
    std::vector<std::shared_ptr<ScheduledWork>> cancelled;
    for (const auto& [place, work] : queue_)
        if (work->isDelayed && work->owner.lock() == life) cancelled.push_back(work);
    for (const auto& work : cancelled) Scheduler::cancel(*work);
}

void RunLoop::pause(Duration duration) {
    // Pauses add up: at 20, a pause of 10 ends at 30, or at 60 if the loop was already paused
    // until 50.
    pausedUntil_ = std::max(pausedUntil_, Clock::elapsed()) + duration;
}

bool runUntil(const std::function<bool()>& condition, Duration timeout) {
    return Scheduler::instance().blockUntil(condition, timeout);
}

void runFor(Duration duration) {
    runUntil([] { return false; }, duration);
}

// Unlike runUntil(), this does not count as a blocking call, so it does not itself hold back the
// work given to whenUnblocked().
bool driveUntil(const std::function<bool()>& condition, Duration timeout) {
    return Scheduler::instance().turnUntil(condition, timeout);
}

void whenUnblocked(Work work) {
    Scheduler::instance().whenUnblocked(std::move(work));
}

void dropAllWork() {
    Scheduler::instance().dropAll();
}

}  // namespace vantelo
