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
    std::chrono::nanoseconds waiting{};
    if (!kHasAccount || !readWaiting(waiting)) return time_point(read(CLOCK_THREAD_CPUTIME_ID));
    return time_point(read(CLOCK_MONOTONIC) - waiting);
}

}  // namespace vantelo
