#pragma once

#include <functional>

#include "platform/core/Bytes.h"
#include "platform/core/RunLoop.h"

namespace vantelo::sandbox {

// The fault switches that every peer has. A count applies to that many of the peer's next messages.
struct Faults {
    // The peer hears nothing and so says nothing.
    bool silent = false;
    Duration delay{};
    int lose = 0;
    int damage = 0;
    int repeat = 0;
    // The peer acts on the request, then drops the link in place of its answer.
    int disconnect = 0;
    // The peer answers with its own kind of "no".
    int refuse = 0;

    // Uses up one of a count.
    static bool take(int& count) { return count > 0 && count--; }

    // Sends one message through the switches for silence, loss, damage, repetition, delay and disconnection.
    void send(const Owner& peer, Bytes message, std::function<void(const Bytes&)> transmit, Work dropLink);
};

}  // namespace vantelo::sandbox
