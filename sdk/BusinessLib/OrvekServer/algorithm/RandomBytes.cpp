#include "sdk/BusinessLib/OrvekServer/algorithm/RandomBytes.h"

#include "sdk/BusinessLib/Host.h"

namespace vantelo::businesslib {

Bytes businesslib_getrandom(std::size_t count, std::uint8_t limit) {
    if (limit == 0) return host().randomBytes(count);
    // Draws beyond the last whole multiple of the limit would favour the low values.
    const int unbiased = 256 - 256 % limit;
    Bytes bytes;
    while (bytes.size() < count)
        for (const std::uint8_t drawn : host().randomBytes(count - bytes.size()))
            if (drawn < unbiased) bytes.push_back(drawn % limit + 1);
    return bytes;
}

std::uint8_t GetRamdom() {
    return GetRamdom(1).front();
}

Bytes GetRamdom(std::size_t count) {
    return businesslib_getrandom(count, 255);
}

}  // namespace vantelo::businesslib
