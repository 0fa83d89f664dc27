#include "sdk/BusinessLib/OrvekServer/algorithm/Sha1.h"

#include <algorithm>
#include <bit>

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kCountBytes = 8;

std::size_t pendingBytes(const Sha1Context& context) {
    return context.bitCount / 8 % kSha1BlockBytes;
}

// The round function and the constant of a step.
constexpr std::uint32_t mix(int step, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    if (step < 20) return (d ^ (b & (c ^ d))) + 0x5A827999;
    if (step < 40) return (b ^ c ^ d) + 0x6ED9EBA1;
    if (step < 60) return ((b & c) | (d & (b | c))) + 0x8F1BBCDC;
    return (b ^ c ^ d) + 0xCA62C1D6;
}

}  // namespace

void SHA1Init(Sha1Context& context) {
    context = {.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}};
}

void SHA1Transform(Sha1State& state, std::span<const std::uint8_t, kSha1BlockBytes> block) {
    std::uint32_t words[16];
    auto [a, b, c, d, e] = state;
#pragma GCC unroll 80
    for (int step = 0; step < 80; ++step) {
        std::uint32_t& word = words[step % 16];
        if (step < 16)
            word = block[4 * step] << 24 | block[4 * step + 1] << 16 | block[4 * step + 2] << 8 | block[4 * step + 3];
        else
            word = std::rotl(words[(step - 3) % 16] ^ words[(step - 8) % 16] ^ words[(step - 14) % 16] ^ word, 1);
        const std::uint32_t next = std::rotl(a, 5) + mix(step, b, c, d) + e + word;
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d, state[4] + e};
}

void SHA1Update(Sha1Context& context, ByteView data) {
    while (!data.empty()) {
        const std::size_t filled = pendingBytes(context);
        const ByteView piece = data.first(std::min(data.size(), kSha1BlockBytes - filled));
        data = data.subspan(piece.size());
        context.bitCount += 8 * piece.size();
        if (piece.size() == kSha1BlockBytes) {
            SHA1Transform(context.state, piece.first<kSha1BlockBytes>());
            continue;
        }
        std::ranges::copy(piece, context.pending.begin() + filled);
        if (pendingBytes(context) == 0) SHA1Transform(context.state, context.pending);
    }
}

Bytes SHA1Final(Sha1Context& context) {
    const std::size_t zeros = (2 * kSha1BlockBytes - kCountBytes - 1 - pendingBytes(context)) % kSha1BlockBytes;
    SHA1Update(context, concat(0x80, Bytes(zeros), bigEndian(context.bitCount, kCountBytes)));
    Bytes digest;
    for (const std::uint32_t word : context.state) append(digest, bigEndian(word, sizeof word));
    context = {};
    return digest;
}

Bytes SHA1(ByteView data) {
    Sha1Context context;
    SHA1Init(context);
    SHA1Update(context, data);
    return SHA1Final(context);
}

}  // namespace vantelo::businesslib
