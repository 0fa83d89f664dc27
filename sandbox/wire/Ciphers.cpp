/*
 * Enciphers, deciphers and MACs data for the sandbox's peers, all through one routine over
 * OpenSSL's three-key DES. The ECB and CBC functions differ just in mode and direction, and the
 * MAC and the key diversification are put together from them. Each run that passes the length
 * checks reports its key and result to WireSecrets.
 */
#include "sandbox/wire/Ciphers.h"

#include <openssl/evp.h>

#include <memory>

#include "sandbox/wire/WireSecrets.h"

namespace vantelo::sandbox {
namespace {

constexpr std::size_t kBlock = 8;

Bytes run(const EVP_CIPHER* cipher, bool encrypts, ByteView key, ByteView data, ByteView vector) {
    if (data.empty() || data.size() % kBlock != 0 || key.empty() || key.size() % kBlock != 0) return {};
    // Repeating the key gives K1 K1 K1, which is single DES, or K1 K2 K1.
    const Bytes tripleKey = concat(key, key, key);
    // OpenSSL reads the first 8 bytes as the start vector, so the block added here serves when the
    // caller gave none.
    const Bytes start = concat(vector, Bytes(kBlock));
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    Bytes result(data.size());
    int written = 0;
    EVP_CipherInit_ex(context.get(), cipher, nullptr, tripleKey.data(), start.data(), encrypts);
    // Without this, deciphering would hold back the last block for a final call that is never
    // made.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    EVP_CipherUpdate(context.get(), result.data(), &written, data.data(), static_cast<int>(data.size()));
    // What is enciphered may be a frame of the wire that anyone may read, but not its cryptogram; what is opened is
    // hidden both ways.
    WireSecrets::note(key);
    WireSecrets::note(result);
    if (!encrypts) WireSecrets::note(data);
    return result;
}

}  // namespace

Bytes encryptEcb(ByteView key, ByteView data) {
    return run(EVP_des_ede3_ecb(), true, key, data, {});
}
Bytes decryptEcb(ByteView key, ByteView data) {
    return run(EVP_des_ede3_ecb(), false, key, data, {});
}
Bytes encryptCbc(ByteView key, ByteView data, ByteView vector) {
    return run(EVP_des_ede3_cbc(), true, key, data, vector);
}
Bytes decryptCbc(ByteView key, ByteView data, ByteView vector) {
    return run(EVP_des_ede3_cbc(), false, key, data, vector);
}

// 13 bytes gain 3 of fill; 16 gain none, the outer remainder turning 8 into 0.
Bytes padded(ByteView data, std::uint8_t fill) {
    return concat(data, Bytes((kBlock - data.size() % kBlock) % kBlock, fill));
}

// The key must hold at least 16 bytes. The 0x80 is added even to whole blocks: 8 bytes become 9,
// then 16.
Bytes retailMac(ByteView key, ByteView data) {
    const ByteView left = key.first(kBlock), right = key.subspan(kBlock, kBlock);
    const Bytes chained = encryptCbc(left, padded(concat(data, 0x80)));
    return encryptEcb(left, decryptEcb(right, ByteView(chained).last(kBlock)));
}

// An 8-byte factor makes two blocks, and so a 16-byte key.
Bytes diversify(ByteView key, ByteView factor) {
    Bytes complement = toBytes(factor);
    for (std::uint8_t& byte : complement) byte = ~byte;
    return encryptEcb(key, concat(factor, complement));
}

}  // namespace vantelo::sandbox
