/*
 * Draws bytes and makes numbers and digits from them, so one failed draw makes the whole result
 * nothing, not a partial one.
 */
#include "platform/core/Random.h"

#include <random>

#include "platform/core/ByteReader.h"
#include "platform/core/Ciphers.h"

namespace vantelo {
namespace {

std::optional<std::mt19937_64> seeded;

}  // namespace

std::optional<Bytes> Random::bytes(std::size_t count) {
    Bytes bytes(count);
    if (seeded) {
        // One output of the generator is spent per byte, so the order and size of earlier draws
        // decide what a later one repeats.
        for (std::uint8_t& byte : bytes) byte = (*seeded)() & 0xFF;
    } else if (Ciphers* const system = Ciphers::system(); !system || !system->fillRandom(bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::uint32_t> Random::below(std::uint32_t bound) {
    // With 64 bits drawn, the bias of the remainder is below 2^-32.
    const std::optional<Bytes> drawn = bytes(8);
    if (!drawn) return std::nullopt;
    // The bound is a divisor, so it must not be zero. A drawn 1234 with bound 10 gives 4.
    return ByteReader(*drawn).bigEndian(8) % bound;
}

std::optional<std::string> Random::digits(std::size_t count) {
    std::string digits(count, '0');
    for (char& digit : digits) {
        const std::optional<std::uint32_t> drawn = below(10);
        if (!drawn) return std::nullopt;
        digit = static_cast<char>('0' + *drawn);
    }
    return digits;
}

void Random::seed(std::uint64_t seed) {
    seeded.emplace(seed);
}

void Random::unseed() {
    seeded.reset();
}

}  // namespace vantelo
