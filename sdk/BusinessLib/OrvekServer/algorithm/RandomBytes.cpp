#include "sdk/BusinessLib/OrvekServer/algorithm/RandomBytes.h"

#include "sdk/BusinessLib/Host.h"

namespace vantelo::businesslib {

std::optional<Bytes> businesslib_getrandom(std::size_t count, std::uint8_t limit) {
    if (limit == 0) return host().randomBytes(count);
    // Draws beyond the last whole multiple of the limit would favour the low values.
    const int unbiased = 256 - 256 % limit;
    Bytes bytes;
    while (bytes.size() < count) {
        const std::optional<Bytes> drawn = host().randomBytes(count - bytes.size());
        if (!drawn) return std::nullopt;
        for (const std::uint8_t byte : *drawn)
            if (byte < unbiased) bytes.push_back(byte % limit + 1);
    }
    return bytes;
}

std::optional<std::uint8_t> GetRamdom() {
    const std::optional<Bytes> drawn = GetRamdom(1);
    return drawn ? std::optional(drawn->front()) : std::nullopt;
}

std::optional<Bytes> GetRamdom(std::size_t count) {
    return businesslib_getrandom(count, 255);
}

}  // namespace vantelo::businesslib
