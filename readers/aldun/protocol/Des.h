#pragma once

#include <array>

#include "platform/core/Bytes.h"

// DES (FIPS 46-3) and triple DES (ANSI X9.52), in ECB mode.
namespace vantelo::aldun {

inline constexpr std::size_t kDesBlock = 8;

enum class DesDirection { Encrypt, Decrypt };
enum class TdeaKeyType { Single, TwoKey, ThreeKey };

// Sixteen keys of 48 bits.
using DesRoundKeys = std::array<std::uint64_t, 16>;

// The form of the standard, bit by bit, for the command MAC.
DesRoundKeys desRoundKeys(std::uint64_t key);
std::uint64_t desCrypt(DesDirection direction, std::uint64_t block, const DesRoundKeys& keys);
// Nothing for a short key, an unknown key type, or data that are not whole blocks.
std::optional<std::array<DesRoundKeys, 3>> tdeaKeySchedule(ByteView key, TdeaKeyType type);
std::optional<Bytes> tdeaEncrypt(ByteView data, ByteView key, TdeaKeyType type);
std::optional<Bytes> tdeaDecrypt(ByteView data, ByteView key, TdeaKeyType type);

// The form with combined tables, for the audio frames: the six key bits of each S-box, in the order of use.
using DesSchedule = std::array<std::array<std::uint8_t, 8>, 16>;
struct DesKeyPair {
    DesSchedule encryption;
    DesSchedule decryption;
};

DesSchedule desKey(std::uint64_t key, DesDirection direction);
DesKeyPair desKeyPair(std::uint64_t key);
// Works in place on every whole block.
void desBlocks(const DesSchedule& schedule, std::span<std::uint8_t> blocks);
// The last block is padded with zeros. Nothing for a short key.
std::optional<Bytes> desEncrypt(ByteView data, ByteView key);

}  // namespace vantelo::aldun
