#include <bit>

#include "sdk/BusinessLib/OrvekServer/algorithm/Aes.h"

// A column of the state is a little-endian word, and a round is four table look-ups for each column.
namespace vantelo::businesslib {
namespace {

using SBox = std::array<std::uint8_t, 256>;
using RoundTables = std::array<std::array<std::uint32_t, 256>, 4>;
using State = std::array<std::uint32_t, 4>;

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t times(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (; b != 0; b >>= 1, a = a << 1 ^ (a & 0x80 ? 0x1B : 0))
        if (b & 1) product ^= a;
    return product;
}

constexpr SBox FSb = [] {
    // 3 generates the field and F6 is its inverse, so their powers pair each element with its inverse.
    SBox box{0x63};
    std::uint8_t element = 1, inverse = 1;
    do {
        box[element] = 0x63;
        for (int turn = 0; turn < 5; ++turn) box[element] ^= std::rotl(inverse, turn);
        element = times(element, 0x03);
        inverse = times(inverse, 0xF6);
    } while (element != 1);
    return box;
}();

constexpr SBox RSb = [] {
    SBox box{};
    for (std::size_t i = 0; i < box.size(); ++i) box[FSb[i]] = i;
    return box;
}();

// The S-box followed by (inverse) MixColumns, for a byte in each of the four rows.
constexpr RoundTables roundTables(const SBox& box, std::array<std::uint8_t, 4> factors) {
    RoundTables tables{};
    for (std::size_t i = 0; i < box.size(); ++i) {
        std::uint32_t column = 0;
        for (int row = 0; row < 4; ++row) column |= std::uint32_t{times(box[i], factors[row])} << 8 * row;
        for (int row = 0; row < 4; ++row) tables[row][i] = std::rotl(column, 8 * row);
    }
    return tables;
}

constexpr RoundTables FT = roundTables(FSb, {2, 1, 1, 3});
constexpr RoundTables RT = roundTables(RSb, {14, 9, 13, 11});
constexpr std::uint8_t RCON[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36};

constexpr std::uint8_t byteOf(std::uint32_t column, int row) {
    return column >> 8 * row;
}

std::uint32_t columnAt(const std::uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
}

std::uint32_t substitute(const SBox& box, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    const std::uint8_t bytes[] = {box[byteOf(a, 0)], box[byteOf(b, 1)], box[byteOf(c, 2)], box[byteOf(d, 3)]};
    return columnAt(bytes);
}

std::uint32_t subWord(std::uint32_t word) {
    return substitute(FSb, word, word, word, word);
}

std::uint32_t lookUp(const RoundTables& tables, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return tables[0][byteOf(a, 0)] ^ tables[1][byteOf(b, 1)] ^ tables[2][byteOf(c, 2)] ^ tables[3][byteOf(d, 3)];
}

// Row r of a new column comes from the column r * kShift further on: ShiftRows for 1, its inverse for 3.
template <int kShift, class Mix>
State round(const State& s, const std::uint32_t* key, Mix mix) {
    const auto column = [&](int i) {
        return key[i] ^ mix(s[i], s[(i + kShift) % 4], s[(i + 2 * kShift) % 4], s[(i + 3 * kShift) % 4]);
    };
    return {column(0), column(1), column(2), column(3)};
}

template <int kShift, const RoundTables& kTables, const SBox& kBox>
[[gnu::flatten]] AesBlock crypt(const AesContext& context, const AesBlock& input) {
    const std::uint32_t* key = context.roundKeys.data();
    const auto first = [&](int i) { return columnAt(&input[4 * i]) ^ key[i]; };
    State state = {first(0), first(1), first(2), first(3)};
    for (int left = context.rounds; left > 1; --left)
        state = round<kShift>(state, key += 4, [](auto... columns) { return lookUp(kTables, columns...); });
    state = round<kShift>(state, key + 4, [](auto... columns) { return substitute(kBox, columns...); });
    AesBlock output;
#pragma GCC unroll 16
    for (std::size_t i = 0; i < output.size(); ++i) output[i] = byteOf(state[i / 4], i % 4);
    return output;
}

}  // namespace

void aes_setkey_enc(AesContext& context, ByteView key) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) return;
    const std::size_t keyWords = key.size() / 4;
    context.rounds = keyWords + 6;
    auto& words = context.roundKeys;
    for (std::size_t i = 0; i < keyWords; ++i) words[i] = columnAt(&key[4 * i]);
    for (std::size_t i = keyWords; i < 4 * (context.rounds + 1u); ++i) {
        std::uint32_t word = words[i - 1];
        if (i % keyWords == 0)
            word = subWord(std::rotr(word, 8)) ^ RCON[i / keyWords - 1];
        else if (keyWords == 8 && i % keyWords == 4)
            word = subWord(word);
        words[i] = words[i - keyWords] ^ word;
    }
}

// FIPS 197, 5.3.5: the round keys in reverse order, the inner ones through inverse MixColumns.
void aes_setkey_dec(AesContext& context, ByteView key) {
    AesContext forward;
    aes_setkey_enc(forward, key);
    if (forward.rounds == 0) return;
    context.rounds = forward.rounds;
    for (int round = 0; round <= forward.rounds; ++round) {
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t word = forward.roundKeys[4 * (forward.rounds - round) + i], boxed = subWord(word);
            const bool isOuter = round == 0 || round == forward.rounds;
            context.roundKeys[4 * round + i] = isOuter ? word : lookUp(RT, boxed, boxed, boxed, boxed);
        }
    }
    for (volatile std::uint32_t& word : forward.roundKeys) word = 0;
}

AesBlock aes_crypt_ecb(const AesContext& context, AesMode mode, const AesBlock& input) {
    return mode == AesMode::Encrypt ? crypt<1, FT, FSb>(context, input) : crypt<3, RT, RSb>(context, input);
}

}  // namespace vantelo::businesslib
