#include "readers/zezov-transport/Des.h"

#include "platform/core/Ciphers.h"

namespace vantelo::zezov {
namespace {

constexpr std::size_t kBlock = 8;

enum Direction { kDecipher, kEncipher };

Bytes resized(ByteView bytes, std::size_t size) {
    Bytes copy = toBytes(bytes);
    copy.resize(size);
    return copy;
}

Bytes tripleDes(Ciphers::Mode mode, Direction direction, ByteView data, ByteView key, ByteView vector = {}) {
    if (data.empty() || data.size() % kBlock != 0) return {};
    Ciphers* const ciphers = Ciphers::system();
    if (!ciphers) return {};
    return ciphers
        ->tripleDes(mode, direction == kEncipher, Ciphers::Padding::None, data, GA_TripleDES_SC::CheckKey(key),
                    resized(vector, kBlock))
        .value_or(Bytes());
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
    return tripleDes(Ciphers::Mode::Ecb, kEncipher, data, key);
}
Bytes GA_TripleDES_SC::decrypt(ByteView data, ByteView key) {
    return tripleDes(Ciphers::Mode::Ecb, kDecipher, data, key);
}
Bytes GA_TripleDES_SC::encrypt_CBC(ByteView data, ByteView key, ByteView IV) {
    return tripleDes(Ciphers::Mode::Cbc, kEncipher, data, key, IV);
}
Bytes GA_TripleDES_SC::decrypt_CBC(ByteView data, ByteView key) {
    return tripleDes(Ciphers::Mode::Cbc, kDecipher, data, key);
}

}  // namespace vantelo::zezov
