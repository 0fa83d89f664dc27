#include "sandbox/cards/RsaKey.h"

#include <openssl/bn.h>
#include <openssl/sha.h>
#include <map>
#include <memory>

namespace vantelo::sandbox {
namespace {

using Number = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

Number numberOf(ByteView bytes = {}) {
    return {BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr), BN_free};
}

Bytes bytesOf(const Number& number, std::size_t length) {
    Bytes bytes(length);
    BN_bn2binpad(number.get(), bytes.data(), static_cast<int>(length));
    return bytes;
}

BN_CTX* workspace() {
    static BN_CTX* context = BN_CTX_new();
    return context;
}

// The first suitable prime after a start that the name gives. With its two top bits set, a product of two has full
// length.
Number primeFor(const std::string& name, std::size_t length, std::uint32_t exponent) {
    Bytes start;
    while (start.size() < length) append(start, sha1(concat(asBytes(name), start)));
    start.resize(length);
    start.front() |= 0xC0;
    start.back() |= 0x01;
    Number prime = numberOf(start);
    while (BN_mod_word(prime.get(), exponent) == 1 || BN_check_prime(prime.get(), workspace(), nullptr) != 1)
        BN_add_word(prime.get(), 2);
    return prime;
}

RsaKey generate(const std::string& name, std::size_t length, std::uint32_t exponent) {
    const Number p = primeFor(name + " p", length / 2, exponent), q = primeFor(name + " q", length / 2, exponent);
    const Bytes e = bigEndian(exponent, exponent > 0xFF ? 3 : 1);
    const Number modulus = numberOf(), totient = numberOf(), d = numberOf();
    BN_mul(modulus.get(), p.get(), q.get(), workspace());
    BN_sub_word(p.get(), 1);
    BN_sub_word(q.get(), 1);
    BN_mul(totient.get(), p.get(), q.get(), workspace());
    BN_mod_inverse(d.get(), numberOf(e).get(), totient.get(), workspace());
    return {bytesOf(modulus, length), e, bytesOf(d, length)};
}

}  // namespace

const RsaKey& RsaKey::named(const std::string& name, std::size_t length, std::uint32_t exponent) {
    static auto* keys = new std::map<std::tuple<std::string, std::size_t, std::uint32_t>, RsaKey>;
    RsaKey& key = (*keys)[{name, length, exponent}];
    if (key.modulus.empty()) key = generate(name, length, exponent);
    return key;
}

Bytes RsaKey::applyPrivate(ByteView block) const {
    const Number result = numberOf();
    BN_mod_exp(result.get(), numberOf(block).get(), numberOf(privateExponent).get(), numberOf(modulus).get(),
               workspace());
    return bytesOf(result, modulus.size());
}

Bytes RsaKey::sign(ByteView message, ByteView furtherData) const {
    const Bytes recoverable = resized(message, capacity(), 0xBB);
    return applyPrivate(concat(0x6A, recoverable, sha1(concat(recoverable, furtherData)), 0xBC));
}

Bytes sha1(ByteView data) {
    Bytes digest(SHA_DIGEST_LENGTH);
    SHA1(data.data(), data.size(), digest.data());
    return digest;
}

}  // namespace vantelo::sandbox
