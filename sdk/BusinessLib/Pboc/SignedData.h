#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

namespace vantelo::businesslib::pboc {

// What a public key recovers from a certificate or signature (EMV Book 2, annex A2.1): 6A, a format byte, the
// fields of that format, a hash and BC.
class SignedData {
public:
    enum Format : std::uint8_t { kIssuerCertificate = 2, kStaticData, kIccCertificate, kDynamicData };

    // Nothing unless the signature has the key's length and recovers to that format.
    static std::optional<SignedData> recover(const PublicKey& key, ByteView signature, Format format);

    ByteView fields() const { return ByteView(message_).subspan(1); }
    // From the format byte up to the hash.
    std::size_t size() const { return message_.size(); }
    // Whether the hash is SHA-1 of the recovered data and the data that was signed along with it.
    bool covers(std::uint8_t hashAlgorithm, ByteView furtherData) const;

private:
    Bytes message_;
    Bytes hash_;
};

}  // namespace vantelo::businesslib::pboc
