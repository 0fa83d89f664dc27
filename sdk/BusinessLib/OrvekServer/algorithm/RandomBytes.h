#pragma once

#include <optional>

#include "platform/core/Bytes.h"

// Challenges, work keys and pads, from the host's secure source. Each gives nothing when the host has none.
namespace vantelo::businesslib {

// Each byte is uniform in 1 ... limit; with limit 0, in 0 ... 255.
std::optional<Bytes> businesslib_getrandom(std::size_t count, std::uint8_t limit);

// Each byte is uniform in 1 ... 255.
std::optional<std::uint8_t> GetRamdom();
std::optional<Bytes> GetRamdom(std::size_t count);

}  // namespace vantelo::businesslib
