#include "sdk/BusinessLib/OrvekServer/algorithm/Des.h"

#include <algorithm>

#include "sdk/BusinessLib/OrvekServer/algorithm/DesCipher.h"

namespace vantelo::businesslib {
namespace {

using enum DesCipher::Direction;
using Chain = std::optional<std::uint64_t>;

std::uint64_t loadBlock(const std::uint8_t* bytes) {
    std::uint64_t block = 0;
#pragma GCC unroll 8
    for (std::size_t i = 0; i < kDesBlockSize; ++i) block = block << 8 | bytes[i];
    return block;
}

void storeBlock(std::uint64_t block, std::uint8_t* bytes) {
#pragma GCC unroll 8
    for (std::size_t i = 0; i < kDesBlockSize; ++i) bytes[i] = block >> (56 - 8 * i);
}

// CBC with a chaining value, else ECB.
Bytes process(DesCipher::Direction direction, ByteView key, Bytes blocks, Chain chain) {
    const DesCipher cipher(key, direction);
    for (std::size_t at = 0; at < blocks.size(); at += kDesBlockSize) {
        const std::uint64_t in = loadBlock(&blocks[at]);
        std::uint64_t out;
        if (!chain) {
            out = cipher(in);
        } else if (direction == Encrypt) {
            chain = out = cipher(in ^ *chain);
        } else {
            out = cipher(in) ^ *chain;
            chain = in;
        }
        storeBlock(out, &blocks[at]);
    }
    return blocks;
}

Bytes processBuffer(DesCipher::Direction direction, ByteView key, ByteView data, DesKind kind, Chain chain = {}) {
    const std::size_t keySize = kind == DesKind::Single ? kDesBlockSize : kTripleDesKeySize;
    if (key.size() < keySize) return {};
    return process(direction, key.first(keySize), completeLastBlock(data, 0x80), chain);
}

Bytes processBlock(DesCipher::Direction direction, ByteView key, ByteView block) {
    if (block.size() < kDesBlockSize) return {};
    return processBuffer(direction, key, block.first(kDesBlockSize), DesKind::Single);
}

Bytes processChained(DesCipher::Direction direction, ByteView iv, ByteView key, ByteView data, DesKind kind) {
    if (!iv.empty() && iv.size() < kDesBlockSize) return {};
    return processBuffer(direction, key, data, kind, iv.empty() ? 0 : loadBlock(iv.data()));
}

Result<> drive(DesCipher::Direction direction, int mode, ByteView key, ByteView data) {
    const bool isSingle = (mode == kDesEcb || mode == kDesCbc) && key.size() == 8;
    const bool isTriple = (mode == kTripleDesEcb || mode == kTripleDesCbc) && (key.size() == 16 || key.size() == 24);
    if (!isSingle && !isTriple) return {kDesRefused};
    const bool isChained = mode == kDesCbc || mode == kTripleDesCbc;
    return {.value = process(direction, key, completeLastBlock(data), isChained ? Chain(0) : Chain())};
}

Result<> blockOr(int refusal, Bytes block) {
    return {block.empty() ? refusal : 0, std::move(block)};
}

}  // namespace

Bytes DES_Encrypt(ByteView key, ByteView block) {
    return processBlock(Encrypt, key, block);
}

Bytes DES_Decrypt(ByteView key, ByteView block) {
    return processBlock(Decrypt, key, block);
}

Bytes DES_Encrypt_ECB(ByteView key, ByteView data, DesKind kind) {
    return processBuffer(Encrypt, key, data, kind);
}

Bytes DES_Decrypt_ECB(ByteView key, ByteView data, DesKind kind) {
    return processBuffer(Decrypt, key, data, kind);
}

Bytes DES_Encrypt_CBC(ByteView iv, ByteView key, ByteView data, DesKind kind) {
    return processChained(Encrypt, iv, key, data, kind);
}

Bytes DES_Decrypt_CBC(ByteView iv, ByteView key, ByteView data, DesKind kind) {
    return processChained(Decrypt, iv, key, data, kind);
}

Result<> drv_crypt_des_encrypt(int mode, ByteView key, ByteView data) {
    return drive(Encrypt, mode, key, data);
}

Result<> drv_crypt_des_decrypt(int mode, ByteView key, ByteView data) {
    if (data.size() % kDesBlockSize != 0) return {kDesRefused};
    return drive(Decrypt, mode, key, data);
}

Result<> crypt_des_encrypt(ByteView key, ByteView block) {
    return blockOr(kDesRefused, DES_Encrypt(key, block));
}

Result<> crypt_des_decrypt(ByteView key, ByteView block) {
    return blockOr(kDesBlockDecryptionRefused, DES_Decrypt(key, block));
}

Bytes completeLastBlock(ByteView data, std::uint8_t firstPadByte) {
    Bytes blocks((data.size() + kDesBlockSize - 1) / kDesBlockSize * kDesBlockSize);
    std::ranges::copy(data, blocks.begin());
    if (blocks.size() > data.size()) blocks[data.size()] = firstPadByte;
    return blocks;
}

Bytes xorBytes(ByteView a, ByteView b) {
    Bytes sum(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] = a[i] ^ b[i];
    return sum;
}

Bytes XOR8(ByteView a, ByteView b) {
    return xorBytes(a.first(std::min(a.size(), kDesBlockSize)), b);
}

}  // namespace vantelo::businesslib
