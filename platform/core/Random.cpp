#include "platform/core/Random.h"

#include <random>
#include <stdexcept>

#include "platform/core/ByteReader.h"
#include "platform/core/Ciphers.h"

namespace vantelo {
namespace {

std::optional<std::mt19937_64> seeded;

}  // namespace

Bytes Random::bytes(std::size_t count) {
    Bytes bytes(count);
    if (seeded) {
        for (std::uint8_t& byte : bytes) byte = (*seeded)() & 0xFF;
    } else if (Ciphers* const system = Ciphers::system(); !system || !system->fillRandom(bytes)) {
        throw std::runtime_error("the system has no secure random bytes");
    }
    return bytes;
}

std::uint32_t Random::below(std::uint32_t bound) {
    // With 64 bits drawn, the bias of the remainder is below 2^-32.
    const Bytes drawn = bytes(8);
    return ByteReader(drawn).bigEndian(8) % bound;
}

std::string Random::digits(std::size_t count) {
    std::string digits(count, '0');
    for (char& digit : digits) digit = static_cast<char>('0' + below(10));
    return digits;
}

void Random::seed(std::uint64_t seed) {
    seeded.emplace(seed);
}

}  // namespace vantelo
