#pragma once

#include <cstddef>

namespace vantelo {

// AddressSanitizer holds freed blocks back for a while, so there every byte that passed through stays resident and a
// peak tells nothing of the program.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kKeepsFreedMemory = true;
#else
inline constexpr bool kKeepsFreedMemory = false;
#endif

// How much the process's peak resident memory has grown from what it held when this was made.
class PeakMemory {
public:
    PeakMemory();

    std::size_t growth() const;

private:
    std::size_t start_;
};

}  // namespace vantelo
