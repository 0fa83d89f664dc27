#pragma once

#include <array>

#include "platform/core/Bytes.h"

// AES (FIPS 197) with 128-bit keys in ECB and CBC mode, and AES-XCBC-MAC (RFC 3566). An int result is 0 or an error.
namespace vantelo::businesslib {

inline constexpr std::size_t kAesBlockBytes = 16;
inline constexpr int kAesBadKeyLength = 0xA0053B;
inline constexpr int kAesBadIvLength = 0xA0053C;
inline constexpr int kAesPartialBlock = 0xA0053E;

using AesBlock = std::array<std::uint8_t, kAesBlockBytes>;

enum class AesMode { Encrypt, Decrypt };

struct AesContext {
    std::uint8_t rounds = 0;
    std::array<std::uint32_t, 68> roundKeys{};
    // The chaining value, which carries on from one CBC call to the next.
    AesBlock iv{};
};

struct XcbcContext {
    AesContext aes;
    AesBlock k1{}, k2{}, k3{};
};

// ECB fills a partial last block with zeros and gives all of it, while the length stays that of the input.
struct AesEcbOutput {
    Bytes blocks;
    std::size_t length = 0;
};

int soft_aes_128_ecb_enc_setkey(AesContext& context, ByteView key);
int soft_aes_128_ecb_dec_setkey(AesContext& context, ByteView key);
int soft_aes_128_cbc_enc_setkey(AesContext& context, ByteView key, ByteView iv);
int soft_aes_128_cbc_dec_setkey(AesContext& context, ByteView key, ByteView iv);
int soft_aes_xcbc_mac_setkey(XcbcContext& context, ByteView key, ByteView iv);

AesEcbOutput soft_aes_128_ecb_enc(const AesContext& context, ByteView input);
AesEcbOutput soft_aes_128_ecb_dec(const AesContext& context, ByteView input);
int soft_aes_128_cbc_enc(AesContext& context, ByteView input, Bytes& output);
int soft_aes_128_cbc_dec(AesContext& context, ByteView input, Bytes& output);
// All 16 bytes, not cut to 96 bits.
Bytes soft_aes_xcbc_mac_128_mac(const XcbcContext& context, ByteView message);

// Set-up and operation in one call.
int soft_aes_128_ecb_encode(ByteView key, ByteView input, AesEcbOutput& output);
int soft_aes_128_ecb_descode(ByteView key, ByteView input, AesEcbOutput& output);
int soft_aes_128_cbc_encode(ByteView key, ByteView iv, ByteView input, Bytes& output);
int soft_aes_128_cbc_descode(ByteView key, ByteView iv, ByteView input, Bytes& output);
int soft_aes_xcbc_mac_128(ByteView key, ByteView message, Bytes& mac);

// The cipher itself, for keys of 16, 24 or 32 bytes. Any other key leaves the context as it is.
void aes_setkey_enc(AesContext& context, ByteView key);
void aes_setkey_dec(AesContext& context, ByteView key);
AesBlock aes_crypt_ecb(const AesContext& context, AesMode mode, const AesBlock& input);
int aes_crypt_cbc(AesContext& context, AesMode mode, ByteView input, Bytes& output);

}  // namespace vantelo::businesslib
