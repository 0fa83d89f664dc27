#include "readers/zezov-transport/Des.h"

#include <openssl/evp.h>

#include <memory>

namespace vantelo::zezov {
namespace {

constexpr std::size_t kBlock = 8;

enum Direction { kDecipher, kEncipher };

Bytes resized(ByteView bytes, std::size_t size) {
    Bytes copy = toBytes(bytes);
    copy.resize(size);
    return copy;
}

Bytes tripleDes(const EVP_CIPHER* mode, Direction direction, ByteView data, ByteView key, ByteView vector = {}) {
    if (data.empty() || data.size() % kBlock != 0) return {};
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    Bytes output(data.size() + kBlock);
    int produced = 0;
    const bool isDone = cipher &&
                        EVP_CipherInit_ex(cipher.get(), mode, nullptr, GA_TripleDES_SC::CheckKey(key).data(),
                                          resized(vector, kBlock).data(), direction) &&
                        EVP_CIPHER_CTX_set_padding(cipher.get(), 0) &&
                        EVP_CipherUpdate(cipher.get(), output.data(), &produced, data.data(), std::ssize(data));
    output.resize(isDone ? produced : 0);
    return output;
}

// Triple DES with equal parts is DES, which OpenSSL 3 no longer offers by default.
Bytes asTripleKey(ByteView key) {
    const Bytes part = GA_DES_SC::CheckKey(key);
    return concat(part, part);
}

}  // namespace

Bytes GA_DES_SC::CheckKey(ByteView key) {
    return resized(key, kBlock);
}
Bytes GA_DES_SC::encrypt(ByteView data, ByteView key) {
    return GA_TripleDES_SC::encrypt(data, asTripleKey(key));
}
Bytes GA_DES_SC::decrypt(ByteView data, ByteView key) {
    return GA_TripleDES_SC::decrypt(data, asTripleKey(key));
}
Bytes GA_DES_SC::encrypt_CBC(ByteView data, ByteView key, ByteView IV) {
    return GA_TripleDES_SC::encrypt_CBC(data, asTripleKey(key), IV);
}

Bytes GA_TripleDES_SC::CheckKey(ByteView key) {
    if (key.size() == 3 * kBlock) return toBytes(key);
    const Bytes third = key.size() <= 2 * kBlock ? resized(key, kBlock) : Bytes(kBlock);
    return concat(resized(key, 2 * kBlock), third);
}
Bytes GA_TripleDES_SC::encrypt(ByteView data, ByteView key) {
    return tripleDes(EVP_des_ede3_ecb(), kEncipher, data, key);
}
Bytes GA_TripleDES_SC::decrypt(ByteView data, ByteView key) {
    return tripleDes(EVP_des_ede3_ecb(), kDecipher, data, key);
}
Bytes GA_TripleDES_SC::encrypt_CBC(ByteView data, ByteView key, ByteView IV) {
    return tripleDes(EVP_des_ede3_cbc(), kEncipher, data, key, IV);
}
Bytes GA_TripleDES_SC::decrypt_CBC(ByteView data, ByteView key) {
    return tripleDes(EVP_des_ede3_cbc(), kDecipher, data, key);
}

}  // namespace vantelo::zezov
