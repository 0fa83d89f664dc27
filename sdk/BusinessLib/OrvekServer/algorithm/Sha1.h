#pragma once

#include <array>

#include "platform/core/Bytes.h"

// SHA-1 (FIPS 180), which EMV's certificates and signatures prescribe.
namespace vantelo::businesslib {

inline constexpr std::size_t kSha1Bytes = 20;
inline constexpr std::size_t kSha1BlockBytes = 64;

using Sha1State = std::array<std::uint32_t, 5>;

struct Sha1Context {
    Sha1State state{};
    std::uint64_t bitCount = 0;
    std::array<std::uint8_t, kSha1BlockBytes> pending{};
};

void SHA1Init(Sha1Context& context);
void SHA1Update(Sha1Context& context, ByteView data);
// Wipes the context.
Bytes SHA1Final(Sha1Context& context);
void SHA1Transform(Sha1State& state, std::span<const std::uint8_t, kSha1BlockBytes> block);

Bytes SHA1(ByteView data);

}  // namespace vantelo::businesslib
