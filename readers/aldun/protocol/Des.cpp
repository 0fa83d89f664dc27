#include "readers/aldun/protocol/Des.h"

#include <algorithm>
#include <bit>

#include "platform/core/ByteReader.h"

namespace vantelo::aldun {
namespace {

// The tables of FIPS 46-3. Bit 1 is the most significant.
constexpr std::uint8_t kInitialPermutation[] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                                62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                                57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                                61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr std::uint8_t kExpansion[] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                       12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                       22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr std::uint8_t kPermutation[] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                         2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr std::uint8_t kChoice1[] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                                     35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                                     46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr std::uint8_t kChoice2[] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                     26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                     51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr int kShifts[] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr int kRounds = 16;
constexpr int kBoxCount = 8;
constexpr std::uint8_t kBoxes[kBoxCount][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8, 14, 6,  11, 3,  4, 9, 7, 2,  13, 12, 0, 5, 10, 3,  13, 4,  7, 15, 2,  8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0,  14, 7, 11, 10, 4,  13, 1, 5, 8, 12, 6,  9,  3, 2, 15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0, 8, 13, 3,  12, 9, 7, 5, 10, 6, 1, 13, 0,  11, 7, 4, 9, 1,  10, 14, 3, 5, 12, 2,  15, 8, 6,
     1, 4,  11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5,  9, 2, 6,  11, 13, 8, 1, 4, 10, 7,  9,  5, 0, 15, 14, 2,  3, 12},
    {13, 2,  8, 4, 6, 15, 11, 1, 10, 9, 3,  14, 5,  0, 12, 7, 1, 15, 13, 8, 10, 3,  7, 4,  12, 5,  6, 11, 0, 14, 9, 2,
     7,  11, 4, 1, 9, 12, 14, 2, 0,  6, 10, 13, 15, 3, 5,  8, 2, 1,  14, 7, 4,  10, 8, 13, 15, 12, 9, 0,  3, 5,  6, 11},
};

constexpr auto kFinalPermutation = [] {
    std::array<std::uint8_t, 64> inverse{};
    for (int bit = 0; bit < 64; ++bit) inverse[kInitialPermutation[bit] - 1] = bit + 1;
    return inverse;
}();

constexpr std::uint64_t permute(std::uint64_t value, int width, ByteView table) {
    std::uint64_t result = 0;
    for (const std::uint8_t bit : table) result = result << 1 | (value >> (width - bit) & 1);
    return result;
}

constexpr std::uint8_t groupFor(int box, std::uint64_t bits48) {
    return bits48 >> (42 - 6 * box) & 0x3F;
}

// The four output bits of a box, in their place among the 32.
constexpr std::uint32_t substitute(int box, int group) {
    const int row = (group >> 4 & 2) | (group & 1), column = group >> 1 & 0x0F;
    return std::uint32_t{kBoxes[box][row * 16 + column]} << (28 - 4 * box);
}

constexpr auto kCombinedBoxes = [] {
    std::array<std::array<std::uint32_t, 64>, kBoxCount> tables{};
    for (int box = 0; box < kBoxCount; ++box)
        for (int group = 0; group < 64; ++group) tables[box][group] = permute(substitute(box, group), 32, kPermutation);
    return tables;
}();

template <class RoundFunction>
std::uint64_t feistel(std::uint64_t block, RoundFunction function) {
    block = permute(block, 64, kInitialPermutation);
    std::uint32_t left = block >> 32, right = block;
    for (int round = 0; round < kRounds; ++round) {
        left ^= function(round, right);
        std::swap(left, right);
    }
    return permute(std::uint64_t{right} << 32 | left, 64, kFinalPermutation);
}

constexpr int keyOfRound(int round, DesDirection direction) {
    return direction == DesDirection::Encrypt ? round : kRounds - 1 - round;
}

template <class Cipher>
void eachBlock(std::span<std::uint8_t> blocks, Cipher cipher) {
    for (; blocks.size() >= kDesBlock; blocks = blocks.subspan(kDesBlock))
        std::ranges::copy(bigEndian(cipher(ByteReader(blocks).bigEndian(kDesBlock)), kDesBlock), blocks.begin());
}

std::optional<Bytes> tdea(DesDirection outer, ByteView data, ByteView key, TdeaKeyType type) {
    auto keys = tdeaKeySchedule(key, type);
    if (!keys || data.size() % kDesBlock != 0) return std::nullopt;
    const DesDirection inner = outer == DesDirection::Encrypt ? DesDirection::Decrypt : DesDirection::Encrypt;
    if (outer == DesDirection::Decrypt) std::ranges::reverse(*keys);
    Bytes result = toBytes(data);
    eachBlock(result, [&](std::uint64_t block) {
        return desCrypt(outer, desCrypt(inner, desCrypt(outer, block, (*keys)[0]), (*keys)[1]), (*keys)[2]);
    });
    return result;
}

}  // namespace

DesRoundKeys desRoundKeys(std::uint64_t key) {
    constexpr int kHalf = 28;
    constexpr std::uint64_t kHalfMask = (1 << kHalf) - 1;
    const std::uint64_t chosen = permute(key, 64, kChoice1);
    std::uint64_t halves[] = {chosen >> kHalf, chosen & kHalfMask};
    DesRoundKeys keys;
    for (int round = 0; round < kRounds; ++round) {
        for (std::uint64_t& half : halves)
            half = (half << kShifts[round] | half >> (kHalf - kShifts[round])) & kHalfMask;
        keys[round] = permute(halves[0] << kHalf | halves[1], 2 * kHalf, kChoice2);
    }
    return keys;
}

std::uint64_t desCrypt(DesDirection direction, std::uint64_t block, const DesRoundKeys& keys) {
    return feistel(block, [&](int round, std::uint32_t right) {
        const std::uint64_t mixed = permute(right, 32, kExpansion) ^ keys[keyOfRound(round, direction)];
        std::uint32_t substituted = 0;
        for (int box = 0; box < kBoxCount; ++box) substituted |= substitute(box, groupFor(box, mixed));
        return permute(substituted, 32, kPermutation);
    });
}

// With three equal keys triple DES is single DES.
std::optional<std::array<DesRoundKeys, 3>> tdeaKeySchedule(ByteView key, TdeaKeyType type) {
    if (type < TdeaKeyType::Single || type > TdeaKeyType::ThreeKey) return std::nullopt;
    ByteReader in(key);
    std::array<DesRoundKeys, 3> keys;
    for (int i = 0; i < 3; ++i) keys[i] = i <= static_cast<int>(type) ? desRoundKeys(in.bigEndian(kDesBlock)) : keys[0];
    return in.ok() ? std::optional(keys) : std::nullopt;
}

std::optional<Bytes> tdeaEncrypt(ByteView data, ByteView key, TdeaKeyType type) {
    return tdea(DesDirection::Encrypt, data, key, type);
}

std::optional<Bytes> tdeaDecrypt(ByteView data, ByteView key, TdeaKeyType type) {
    return tdea(DesDirection::Decrypt, data, key, type);
}

DesSchedule desKey(std::uint64_t key, DesDirection direction) {
    const DesRoundKeys keys = desRoundKeys(key);
    DesSchedule schedule;
    for (int round = 0; round < kRounds; ++round)
        for (int box = 0; box < kBoxCount; ++box)
            schedule[round][box] = groupFor(box, keys[keyOfRound(round, direction)]);
    return schedule;
}

DesKeyPair desKeyPair(std::uint64_t key) {
    return {desKey(key, DesDirection::Encrypt), desKey(key, DesDirection::Decrypt)};
}

void desBlocks(const DesSchedule& schedule, std::span<std::uint8_t> blocks) {
    const auto roundFunction = [&](int round, std::uint32_t right) {
        std::uint32_t result = 0;
        // The expansion gives each box six neighbouring bits, so a rotation serves for it.
        for (int box = 0; box < kBoxCount; ++box)
            result |= kCombinedBoxes[box][(std::rotl(right, 5 + 4 * box) & 0x3F) ^ schedule[round][box]];
        return result;
    };
    eachBlock(blocks, [&](std::uint64_t block) { return feistel(block, roundFunction); });
}

std::optional<Bytes> desEncrypt(ByteView data, ByteView key) {
    if (key.size() < kDesBlock) return std::nullopt;
    Bytes blocks = toBytes(data);
    blocks.resize((data.size() + kDesBlock - 1) / kDesBlock * kDesBlock);
    desBlocks(desKeyPair(ByteReader(key).bigEndian(kDesBlock)).encryption, blocks);
    return blocks;
}

}  // namespace vantelo::aldun
