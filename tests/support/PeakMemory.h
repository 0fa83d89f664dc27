#pragma once

#include <cstddef>
#include <cstdint>

namespace vantelo {

// AddressSanitizer brings an allocator of its own, which the count below cannot stand in front of, and it holds freed
// blocks back for a while; so there no peak is measured, and resident pages tell nothing of the program either.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kKeepsFreedMemory = true;
#else
inline constexpr bool kKeepsFreedMemory = false;
#endif

// How much more heap the process held at its peak than when this was made: the most bytes in use at once, counted as
// each block is allocated and freed, on every thread. Neither when the allocator gives memory back nor when the kernel
// counts resident pages plays a part, so the figure is what the program held, on a quiet machine or a busy one.
// Making one starts the process's peak afresh, so measure with one at a time.
class PeakMemory {
public:
    PeakMemory();

    std::size_t growth() const;
    // How much more it holds now, or less.
    std::int64_t held() const;
    // The blocks allocated since, a block moved by realloc counted as one: a count of work that repeats however busy
    // the machine is.
    std::size_t allocations() const;

private:
    std::size_t start_;
    std::size_t allocatedAtStart_;
};

}  // namespace vantelo
