#include "sdk/BusinessLib/OrvekServer/algorithm/DesCipher.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "platform/core/ByteReader.h"

namespace vantelo::businesslib {
namespace {

// The tables of FIPS 46-3. Bit 0 is the most significant bit of the first byte.
template <std::size_t size>
using BitMap = std::array<std::uint8_t, size>;

// clang-format off
constexpr BitMap<64> initialPermuteMap = {
    57, 49, 41, 33, 25, 17,  9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7,
    56, 48, 40, 32, 24, 16,  8, 0, 58, 50, 42, 34, 26, 18, 10, 2,
    60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22, 14, 6};
constexpr BitMap<56> keyPermuteMap = {
    56, 48, 40, 32, 24, 16,  8,  0, 57, 49, 41, 33, 25, 17,
     9,  1, 58, 50, 42, 34, 26, 18, 10,  2, 59, 51, 43, 35,
    62, 54, 46, 38, 30, 22, 14,  6, 61, 53, 45, 37, 29, 21,
    13,  5, 60, 52, 44, 36, 28, 20, 12,  4, 27, 19, 11,  3};
constexpr BitMap<48> keyCompression = {
    13, 16, 10, 23,  0,  4,  2, 27, 14,  5, 20,  9,
    22, 18, 11,  3, 25,  7, 15,  6, 26, 19, 12,  1,
    40, 51, 30, 36, 46, 54, 29, 39, 50, 44, 32, 47,
    43, 48, 38, 55, 33, 52, 45, 41, 49, 35, 28, 31};
constexpr BitMap<32> purePermuteMap = {
    15, 6, 19, 20, 28, 11, 27, 16,  0, 14, 22, 25,  4, 17, 30,  9,
     1, 7, 23, 13, 31, 26,  2,  8, 18, 12, 29,  5, 21, 10,  3, 24};
constexpr int kKeyShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr std::uint8_t selectBoxes[8][64] = {
    {14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7,
      0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8,
      4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0,
     15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13},
    {15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10,
      3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5,
      0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15,
     13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9},
    {10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8,
     13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1,
     13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7,
      1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12},
    { 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15,
     13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9,
     10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4,
      3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14},
    { 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9,
     14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6,
      4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14,
     11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3},
    {12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11,
     10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8,
      9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6,
      4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13},
    { 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1,
     13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6,
      1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2,
      6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12},
    {13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7,
      1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2,
      7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8,
      2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11}};
// clang-format on

constexpr BitMap<64> finalPermuteMap = [] {
    BitMap<64> inverse{};
    for (std::uint8_t bit = 0; bit < 64; ++bit) inverse[initialPermuteMap[bit]] = bit;
    return inverse;
}();

// A round key has a byte for each S-box: S1, S3, S5 and S7 in its upper half, the others in its lower.
constexpr std::uint8_t kNoBit = 0xFF;
constexpr BitMap<64> kRoundKeyMap = [] {
    BitMap<64> map{};
    map.fill(kNoBit);
    for (int box = 0; box < 8; ++box) std::copy_n(&keyCompression[6 * box], 6, &map[8 * (box % 2 * 4 + box / 2) + 2]);
    return map;
}();

// A choice of bits, done a byte at a time. Input and output are aligned to the low end of the number.
template <int inputBytes>
class Permutation {
public:
    template <std::size_t size>
    constexpr explicit Permutation(const BitMap<size>& map) {
        for (std::size_t to = 0; to < size; ++to)
            for (int value = 0; value < 256 && map[to] != kNoBit; ++value)
                if (value & 0x80 >> map[to] % 8) table_[map[to] / 8][value] |= 1ULL << (size - 1 - to);
    }

    constexpr std::uint64_t operator()(std::uint64_t bits) const {
        std::uint64_t chosen = 0;
#pragma GCC unroll 8
        for (int byte = 0; byte < inputBytes; ++byte)
            chosen |= table_[byte][bits >> 8 * (inputBytes - 1 - byte) & 0xFF];
        return chosen;
    }

private:
    std::uint64_t table_[inputBytes][256]{};
};

constexpr Permutation<8> kInitialPermutation(initialPermuteMap);
constexpr Permutation<8> kFinalPermutation(finalPermuteMap);
constexpr Permutation<8> kKeyChoice(keyPermuteMap);
constexpr Permutation<7> kRoundKeyChoice(kRoundKeyMap);

// Each S-box followed by P. The halves of a block are kept rotated left by one bit: the expansion E is then no more
// than the low six bits of each byte of the half, and of the half rotated right by four.
constexpr auto kBoxes = [] {
    const Permutation<4> permute(purePermuteMap);
    std::array<std::array<std::uint32_t, 256>, 8> boxes{};
    for (int box = 0; box < 8; ++box)
        for (int group = 0; group < 256; ++group) {
            const int row = (group >> 4 & 2) | (group & 1), column = group >> 1 & 0x0F;
            const std::uint64_t selected = std::uint64_t{selectBoxes[box][16 * row + column]} << (28 - 4 * box);
            boxes[box][group] = std::rotl(static_cast<std::uint32_t>(permute(selected)), 1);
        }
    return boxes;
}();

inline std::uint32_t feistel(std::uint32_t half, std::uint64_t roundKey) {
    const std::uint32_t upper = std::rotr(half, 4) ^ roundKey >> 32, lower = half ^ roundKey;
    // The boxes give disjoint bits, so | and + equal ^; mixing them keeps the compiler from chaining all eight.
    return ((kBoxes[0][upper >> 24] | kBoxes[2][upper >> 16 & 0xFF]) +
            (kBoxes[4][upper >> 8 & 0xFF] | kBoxes[6][upper & 0xFF])) ^
           ((kBoxes[1][lower >> 24] | kBoxes[3][lower >> 16 & 0xFF]) +
            (kBoxes[5][lower >> 8 & 0xFF] | kBoxes[7][lower & 0xFF]));
}

void scheduleKey(ByteView key, std::span<std::uint64_t, 16> subKeys) {
    constexpr std::uint64_t kHalf = 0x0FFFFFFF;
    const auto rotate = [](std::uint64_t half, int shift) { return (half << shift | half >> (28 - shift)) & kHalf; };
    std::uint64_t halves = kKeyChoice(ByteReader(key).bigEndian(8));
    for (int round = 0; round < 16; ++round) {
        halves = rotate(halves >> 28, kKeyShifts[round]) << 28 | rotate(halves & kHalf, kKeyShifts[round]);
        subKeys[round] = kRoundKeyChoice(halves);
    }
}

}  // namespace

DesCipher::DesCipher(ByteView key, Direction direction) : passes_(key.size() == 8 ? 1 : 3) {
    if (key.size() != 8 && key.size() != 16 && key.size() != 24) throw std::invalid_argument("not a DES key");
    const bool decrypts = direction == Direction::Decrypt;
    for (std::size_t pass = 0; pass < passes_; ++pass) {
        const std::size_t part = decrypts ? passes_ - 1 - pass : pass;
        scheduleKey(key.subspan(8 * part % key.size(), 8), subKeys_[pass]);
        if (decrypts != (pass == 1)) std::ranges::reverse(subKeys_[pass]);
    }
}

DesCipher::~DesCipher() {
    for (SubKeys& subKeys : subKeys_)
        for (volatile std::uint64_t& roundKey : subKeys) roundKey = 0;
}

std::uint64_t DesCipher::operator()(std::uint64_t block) const {
    block = kInitialPermutation(block);
    std::uint32_t left = std::rotl<std::uint32_t>(block >> 32, 1), right = std::rotl<std::uint32_t>(block, 1);
    // Between the passes of triple DES the final and the initial permutation cancel out.
    for (std::size_t pass = 0; pass < passes_; ++pass) {
        const SubKeys& subKeys = subKeys_[pass];
#pragma GCC unroll 8
        for (int round = 0; round < 16; round += 2) {
            left ^= feistel(right, subKeys[round]);
            right ^= feistel(left, subKeys[round + 1]);
        }
        std::swap(left, right);
    }
    return kFinalPermutation(std::uint64_t{std::rotr(left, 1)} << 32 | std::rotr(right, 1));
}

}  // namespace vantelo::businesslib
