#include "sandbox/wire/ElsewhereWork.h"

#include <optional>

namespace vantelo::sandbox {
namespace {

struct Account {
    ThreadClock::duration spent{};
    // When the outermost work under way began; none while nothing is under way.
    std::optional<ThreadClock::time_point> since;
};
thread_local Account account;

}  // namespace

ElsewhereWork::ElsewhereWork() : isOutermost_(!account.since) {
    if (isOutermost_) account.since = ThreadClock::now();
}

ElsewhereWork::~ElsewhereWork() {
    if (!isOutermost_) return;
    account.spent += ThreadClock::now() - *account.since;
    account.since.reset();
}

ThreadClock::duration ElsewhereWork::spent() {
    return account.spent + (account.since ? ThreadClock::now() - *account.since : ThreadClock::duration{});
}

}  // namespace vantelo::sandbox
