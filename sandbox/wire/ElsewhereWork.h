#pragma once

#include <utility>

#include "sandbox/wire/ThreadClock.h"

namespace vantelo::sandbox {

// Work that the sandbox does on this thread in the place of another machine, such as a server building and writing
// out its answer. On a phone it runs elsewhere while the phone's own loop turns, so a measure of the phone's
// stillness leaves its time out. One counts from when it is made to when it ends; one made inside another counts
// nothing more.
class ElsewhereWork {
public:
    ElsewhereWork();
    ~ElsewhereWork();
    ElsewhereWork(const ElsewhereWork&) = delete;
    ElsewhereWork& operator=(const ElsewhereWork&) = delete;

    // The time of all such work on this thread so far, on the thread's own clock, the work under way included.
    static ThreadClock::duration spent();

    // The work wrapped so that each call of it counts.
    template <class Work>
    static auto counted(Work work) {
        return [work = std::move(work)](auto&&... arguments) {
            const ElsewhereWork elsewhere;
            return work(std::forward<decltype(arguments)>(arguments)...);
        };
    }

private:
    bool isOutermost_;
};

}  // namespace vantelo::sandbox
