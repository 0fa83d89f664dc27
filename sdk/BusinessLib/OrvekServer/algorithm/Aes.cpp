#include "sdk/BusinessLib/OrvekServer/algorithm/Aes.h"

#include <algorithm>

namespace vantelo::businesslib {
namespace {

constexpr std::size_t kKeyBytes = 16;

// The first block of the bytes, filled with zeros.
AesBlock blockOf(ByteView bytes) {
    AesBlock block{};
    if (bytes.size() >= kAesBlockBytes)
        std::copy_n(bytes.begin(), kAesBlockBytes, block.begin());
    else
        std::ranges::copy(bytes, block.begin());
    return block;
}

AesBlock operator^(AesBlock a, const AesBlock& b) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] ^= b[i];
    return a;
}

int setKey(AesContext& context, AesMode mode, ByteView key) {
    if (key.size() != kKeyBytes) return kAesBadKeyLength;
    (mode == AesMode::Encrypt ? aes_setkey_enc : aes_setkey_dec)(context, key);
    return 0;
}

int setKeyAndIv(AesContext& context, AesMode mode, ByteView key, ByteView iv) {
    if (const int error = setKey(context, mode, key)) return error;
    if (iv.size() != kAesBlockBytes) return kAesBadIvLength;
    context.iv = blockOf(iv);
    return 0;
}

AesEcbOutput ecb(const AesContext& context, AesMode mode, ByteView input) {
    Bytes blocks((input.size() + kAesBlockBytes - 1) / kAesBlockBytes * kAesBlockBytes);
    for (std::size_t at = 0; at < input.size(); at += kAesBlockBytes)
        std::ranges::copy(aes_crypt_ecb(context, mode, blockOf(input.subspan(at))), blocks.begin() + at);
    return {std::move(blocks), input.size()};
}

int ecbOnce(AesMode mode, ByteView key, ByteView input, AesEcbOutput& output) {
    AesContext context;
    if (const int error = setKey(context, mode, key)) return error;
    output = ecb(context, mode, input);
    return 0;
}

int cbcOnce(AesMode mode, ByteView key, ByteView iv, ByteView input, Bytes& output) {
    AesContext context;
    if (const int error = setKeyAndIv(context, mode, key, iv)) return error;
    return aes_crypt_cbc(context, mode, input, output);
}

AesBlock derivedKey(const AesContext& context, std::uint8_t fill) {
    AesBlock constant;
    constant.fill(fill);
    return aes_crypt_ecb(context, AesMode::Encrypt, constant);
}

}  // namespace

int aes_crypt_cbc(AesContext& context, AesMode mode, ByteView input, Bytes& output) {
    if (input.size() % kAesBlockBytes != 0) return kAesPartialBlock;
    Bytes result(input.size());
    for (std::size_t at = 0; at < input.size(); at += kAesBlockBytes) {
        const AesBlock in = blockOf(input.subspan(at));
        const bool encrypts = mode == AesMode::Encrypt;
        const AesBlock out =
            encrypts ? aes_crypt_ecb(context, mode, in ^ context.iv) : aes_crypt_ecb(context, mode, in) ^ context.iv;
        context.iv = encrypts ? out : in;
        std::ranges::copy(out, result.begin() + at);
    }
    output = std::move(result);
    return 0;
}

int soft_aes_128_ecb_enc_setkey(AesContext& context, ByteView key) {
    return setKey(context, AesMode::Encrypt, key);
}

int soft_aes_128_ecb_dec_setkey(AesContext& context, ByteView key) {
    return setKey(context, AesMode::Decrypt, key);
}

int soft_aes_128_cbc_enc_setkey(AesContext& context, ByteView key, ByteView iv) {
    return setKeyAndIv(context, AesMode::Encrypt, key, iv);
}

int soft_aes_128_cbc_dec_setkey(AesContext& context, ByteView key, ByteView iv) {
    return setKeyAndIv(context, AesMode::Decrypt, key, iv);
}

int soft_aes_xcbc_mac_setkey(XcbcContext& context, ByteView key, ByteView iv) {
    if (const int error = setKeyAndIv(context.aes, AesMode::Encrypt, key, iv)) return error;
    context.k1 = derivedKey(context.aes, 0x01);
    context.k2 = derivedKey(context.aes, 0x02);
    context.k3 = derivedKey(context.aes, 0x03);
    aes_setkey_enc(context.aes, context.k1);
    return 0;
}

AesEcbOutput soft_aes_128_ecb_enc(const AesContext& context, ByteView input) {
    return ecb(context, AesMode::Encrypt, input);
}

AesEcbOutput soft_aes_128_ecb_dec(const AesContext& context, ByteView input) {
    return ecb(context, AesMode::Decrypt, input);
}

int soft_aes_128_cbc_enc(AesContext& context, ByteView input, Bytes& output) {
    return aes_crypt_cbc(context, AesMode::Encrypt, input, output);
}

int soft_aes_128_cbc_dec(AesContext& context, ByteView input, Bytes& output) {
    return aes_crypt_cbc(context, AesMode::Decrypt, input, output);
}

Bytes soft_aes_xcbc_mac_128_mac(const XcbcContext& context, ByteView message) {
    AesBlock chain = context.aes.iv;
    for (; message.size() > kAesBlockBytes; message = message.subspan(kAesBlockBytes))
        chain = aes_crypt_ecb(context.aes, AesMode::Encrypt, blockOf(message) ^ chain);
    const AesBlock last =
        message.size() == kAesBlockBytes ? blockOf(message) ^ context.k2 : blockOf(concat(message, 0x80)) ^ context.k3;
    return toBytes(aes_crypt_ecb(context.aes, AesMode::Encrypt, last ^ chain));
}

int soft_aes_128_ecb_encode(ByteView key, ByteView input, AesEcbOutput& output) {
    return ecbOnce(AesMode::Encrypt, key, input, output);
}

int soft_aes_128_ecb_descode(ByteView key, ByteView input, AesEcbOutput& output) {
    return ecbOnce(AesMode::Decrypt, key, input, output);
}

int soft_aes_128_cbc_encode(ByteView key, ByteView iv, ByteView input, Bytes& output) {
    return cbcOnce(AesMode::Encrypt, key, iv, input, output);
}

int soft_aes_128_cbc_descode(ByteView key, ByteView iv, ByteView input, Bytes& output) {
    return cbcOnce(AesMode::Decrypt, key, iv, input, output);
}

int soft_aes_xcbc_mac_128(ByteView key, ByteView message, Bytes& mac) {
    XcbcContext context;
    if (const int error = soft_aes_xcbc_mac_setkey(context, key, AesBlock{})) return error;
    mac = soft_aes_xcbc_mac_128_mac(context, message);
    return 0;
}

}  // namespace vantelo::businesslib
