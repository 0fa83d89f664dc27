#pragma once

#include "platform/core/Bytes.h"

// Challenges, work keys and pads, from the host's secure source.
namespace vantelo::businesslib {

// Each byte is uniform in 1 ... limit; with limit 0, in 0 ... 255.
Bytes businesslib_getrandom(std::size_t count, std::uint8_t limit);

// Each byte is uniform in 1 ... 255.
std::uint8_t GetRamdom();
Bytes GetRamdom(std::size_t count);

}  // namespace vantelo::businesslib
