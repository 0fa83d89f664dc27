#pragma once

#include <cstddef>

namespace vantelo {

// How much the process's peak resident memory has grown from what it held when this was made.
class PeakMemory {
public:
    PeakMemory();

    std::size_t growth() const;

private:
    std::size_t start_;
};

}  // namespace vantelo
