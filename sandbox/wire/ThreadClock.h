#pragma once

#include <chrono>

namespace vantelo {

// Real time as the calling thread lives it: the wall clock less the time the thread stood ready while other work had
// every processor. Work and waits count, so a loop that computes or blocks shows on it; a busy machine does not.
// Where the kernel keeps no such account, the thread's processor time alone.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = false;

    static time_point now();
};

}  // namespace vantelo
