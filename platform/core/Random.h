#pragma once

#include <optional>
#include <string>

#include "platform/core/Bytes.h"

namespace vantelo {

// The one source of chance: the system's secure generator, until a test or a tool seeds it. Without the system's
// ciphers there is none: each draw gives nothing, and what needed it is refused.
class Random {
public:
    [[nodiscard]] static std::optional<Bytes> bytes(std::size_t count);
    // Uniform in 0 ... bound - 1.
    [[nodiscard]] static std::optional<std::uint32_t> below(std::uint32_t bound);
    [[nodiscard]] static std::optional<std::string> digits(std::size_t count);

    // From now on the values repeat for the same seed, and are no longer secret.
    static void seed(std::uint64_t seed);
    // From now on the values come from the system's generator again.
    static void unseed();
};

}  // namespace vantelo
