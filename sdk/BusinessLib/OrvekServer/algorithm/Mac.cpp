#include "sdk/BusinessLib/OrvekServer/algorithm/Mac.h"

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kMaxRetailMacData = 255;
constexpr std::size_t kMaxAnsiMacData = 512;
constexpr std::size_t kShortMacSize = 4;
constexpr std::uint8_t kPadMark = 0x80;

std::optional<Bytes> firstBytes(ByteView bytes, std::size_t count) {
    if (bytes.size() < count) return std::nullopt;
    return toBytes(bytes.first(count));
}

Bytes lastBlock(ByteView blocks) {
    return blocks.empty() ? Bytes() : toBytes(blocks.last(kDesBlockSize));
}

// Folds the data into one block.
Bytes ECB(ByteView data) {
    Bytes sum(kDesBlockSize);
    for (std::size_t i = 0; i < data.size(); ++i) sum[i % kDesBlockSize] ^= data[i];
    return sum;
}

Bytes BcdToAsc(ByteView bytes) {
    return toBytes(asBytes(toHex(bytes)));
}

}  // namespace

std::optional<Bytes> Diversify(ByteView key, ByteView data) {
    const Bytes factor = data.size() < kDesBlockSize ? completeLastBlock(concat(data, kPadMark)) : lastBlock(data);
    const Bytes complement = XOR8(factor, Bytes(kDesBlockSize, 0xFF));
    return firstBytes(DES_Encrypt_ECB(key, concat(factor, complement), DesKind::Triple), kTripleDesKeySize);
}

std::optional<Bytes> keyCheckValue(ByteView key) {
    return firstBytes(DES_Encrypt_ECB(key, Bytes(kDesBlockSize), DesKind::Triple), kShortMacSize);
}

std::optional<Bytes> GetMac(ByteView iv, ByteView key, ByteView data) {
    if (key.size() < kTripleDesKeySize || data.size() > kMaxRetailMacData) return std::nullopt;
    const Bytes blocks = completeLastBlock(concat(data, kPadMark));
    const Bytes chain = lastBlock(DES_Encrypt_CBC(iv, key, blocks, DesKind::Single));
    return firstBytes(DES_Encrypt(key, DES_Decrypt(key.subspan(kDesBlockSize), chain)), kShortMacSize);
}

std::optional<Bytes> MAC8583(ByteView key, ByteView data, DesKind kind) {
    const Bytes chain = lastBlock(DES_Encrypt_CBC({}, key, BcdToAsc(ECB(data)), kind));
    return firstBytes(BcdToAsc(chain), kDesBlockSize);
}

std::optional<Bytes> mac_ansi_x9_9(ByteView key, ByteView data) {
    if (key.size() < kDesBlockSize || data.size() > kMaxAnsiMacData) return std::nullopt;
    if (data.empty()) return Bytes(kDesBlockSize);
    return lastBlock(DES_Encrypt_CBC({}, key, completeLastBlock(data), DesKind::Single));
}

}  // namespace vantelo::businesslib
