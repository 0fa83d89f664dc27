#pragma once

#include <memory>
#include <optional>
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

    // The work wrapped so that each call of it counts, and its end too: what it holds, such as an answer built for
    // the phone, the other machine lets go of, whenever the last copy of the work is dropped.
    template <class Work>
    static auto counted(Work work) {
        return [held = std::make_shared<Held<Work>>(std::move(work))](auto&&... arguments) {
            const ElsewhereWork elsewhere;
            return (*held->work)(std::forward<decltype(arguments)>(arguments)...);
        };
    }

private:
    template <class Work>
    struct Held {
        explicit Held(Work given) : work(std::move(given)) {}
        ~Held() {
            const ElsewhereWork elsewhere;
            work.reset();
        }
        std::optional<Work> work;
    };

    bool isOutermost_;
};

}  // namespace vantelo::sandbox
