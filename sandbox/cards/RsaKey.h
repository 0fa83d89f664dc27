#pragma once

#include "platform/core/Bytes.h"

namespace vantelo::sandbox {

// A key pair of the sandbox's payment system, on OpenSSL's big numbers. It follows from its name, so that every run
// meets the same keys, and it protects nothing.
struct RsaKey {
    Bytes modulus;
    Bytes exponent;
    Bytes privateExponent;

    // The length is even.
    static const RsaKey& named(const std::string& name, std::size_t length, std::uint32_t exponent);

    // Signs or deciphers a block of the modulus's length.
    Bytes applyPrivate(ByteView block) const;
    // EMV Book 2, A2.1: the signature from which the message, padded with BB, is recovered. The hash also covers the
    // further data.
    Bytes sign(ByteView message, ByteView furtherData) const;
    // How much of a message that leaves room for.
    std::size_t capacity() const { return modulus.size() - 22; }
};

Bytes sha1(ByteView data);

}  // namespace vantelo::sandbox
