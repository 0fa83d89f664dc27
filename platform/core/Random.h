#pragma once

#include "platform/core/Bytes.h"

namespace vantelo {

// The one source of chance: the system's secure generator, until a test or a tool seeds it.
class Random {
public:
    static Bytes bytes(std::size_t count);
    // Uniform in 0 ... bound - 1.
    static std::uint32_t below(std::uint32_t bound);
    static std::string digits(std::size_t count);

    // From now on the values repeat for the same seed, and are no longer secret.
    static void seed(std::uint64_t seed);
};

}  // namespace vantelo
