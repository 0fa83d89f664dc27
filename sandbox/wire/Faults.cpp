/*
 * Sends a peer's message with the faults its switches ask for; one held back by silence or loss
 * uses up none of the later counts.
 */
#include "sandbox/wire/Faults.h"

#include "platform/core/Random.h"

namespace vantelo::sandbox {

void Faults::send(const Owner& peer, Bytes message, std::function<void(const Bytes&)> transmit, Work dropLink) {
    if (silent || take(lose)) return;
    RunLoop& loop = RunLoop::named("sandbox");
    if (take(disconnect)) {
        loop.after(peer, delay, std::move(dropLink));
        return;
    }
    // Flips one random bit; an empty message has none and leaves the count alone.
    if (!message.empty() && take(damage))
        message[Random::below(message.size()).value()] ^= 1 << Random::below(8).value();
    for (int copies = take(repeat) ? 2 : 1; copies > 0; --copies) loop.after(peer, delay, [=] { transmit(message); });
}

}  // namespace vantelo::sandbox
