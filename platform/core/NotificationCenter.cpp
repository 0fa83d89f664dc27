/*
 * Keeps observations in one list and calls the handlers whose name matches a posted one. An
 * observation holds only a weak token, so it falls silent when its owner ends and is erased at the
 * next add() or remove().
 */
#include "platform/core/NotificationCenter.h"
#include "platform/core/Shared.h"

#include <string>
#include <vector>

namespace vantelo {
namespace {

struct Observation {
    Owner::Token owner;
    std::string name;
    std::function<void(const std::any&)> handler;
};

auto& observations() {
    static Shared<std::vector<std::shared_ptr<Observation>>> all(
        [] { return new std::vector<std::shared_ptr<Observation>>; });
    return *all;
}

}  // namespace

void NotificationCenter::add(const Owner& owner, std::string_view name, std::function<void(const std::any&)> handler) {
    // Replacing a handler therefore moves its observer to the end of the calling order.
    remove(owner, name);
    observations().emplace_back(new Observation{owner.token(), std::string(name), std::move(handler)});
}

void NotificationCenter::remove(const Owner& owner, std::string_view name) {
    const auto life = owner.token().lock();
    // Resetting the token before erasing also silences the copy that a deliver() further up the
    // stack may be walking, since both lists share the same Observation.
    for (const auto& observation : observations())
        if (observation->name == name && observation->owner.lock() == life) observation->owner.reset();
    std::erase_if(observations(), [](const auto& observation) { return observation->owner.expired(); });
}

void NotificationCenter::deliver(std::string_view name, const std::any& object) {
    // A handler may begin or end observations, so a copy is walked.
    for (const auto& observation : std::vector(observations()))
        if (observation->name == name && !observation->owner.expired()) observation->handler(object);
}

}  // namespace vantelo
