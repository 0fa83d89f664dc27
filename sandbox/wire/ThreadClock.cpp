#include "sandbox/wire/ThreadClock.h"

#include <time.h>

#include <cstdio>

namespace vantelo {
namespace {

std::chrono::nanoseconds read(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The second figure of the thread's scheduler account: nanoseconds spent ready to run but waiting for a processor.
// It is brought up to date as the thread is given a processor, so it is whole while the thread itself reads it.
bool readWaiting(std::chrono::nanoseconds& waiting) {
    std::FILE* account = std::fopen("/proc/thread-self/schedstat", "r");
    if (!account) return false;
    unsigned long long running = 0, waited = 0;
    const bool isRead = std::fscanf(account, "%llu %llu", &running, &waited) == 2;
    std::fclose(account);
    waiting = std::chrono::nanoseconds(waited);
    return isRead;
}

}  // namespace

ThreadClock::time_point ThreadClock::now() {
    static const bool kHasAccount = [] {
        std::chrono::nanoseconds waiting{};
        return readWaiting(waiting);
    }();
    if (!kHasAccount) return time_point(read(CLOCK_THREAD_CPUTIME_ID));
    // A wait between reading the account and the clock would count as the thread's own time, and the next reading
    // would take it back: so the clock is read again until no wait fell between.
    std::chrono::nanoseconds before{}, after{}, clock{};
    do {
        if (!readWaiting(before)) return time_point(read(CLOCK_THREAD_CPUTIME_ID));
        clock = read(CLOCK_MONOTONIC);
        if (!readWaiting(after)) return time_point(read(CLOCK_THREAD_CPUTIME_ID));
    } while (after != before);
    return time_point(clock - after);
}

}  // namespace vantelo
