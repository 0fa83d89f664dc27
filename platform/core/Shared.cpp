#include "platform/core/Shared.h"

#include <vector>

namespace vantelo {
namespace {

std::vector<std::function<void()>>& ends() {
    static auto* all = new std::vector<std::function<void()>>;
    return *all;
}

}  // namespace

void detail::keepShared(std::function<void()> end) {
    ends().push_back(std::move(end));
}

void endSharedInstances() {
    // An instance may use another as it ends, which is then made again and ended in turn.
    while (!ends().empty()) {
        const std::function<void()> end = std::move(ends().back());
        ends().pop_back();
        end();
    }
}

}  // namespace vantelo
