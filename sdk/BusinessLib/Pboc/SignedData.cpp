#include "sdk/BusinessLib/Pboc/SignedData.h"

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/Pboc/Hooks.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::uint8_t kHeader = 0x6A, kTrailer = 0xBC, kSha1 = 0x01;
constexpr std::size_t kHashBytes = 20;

}  // namespace

std::optional<SignedData> SignedData::recover(const PublicKey& key, ByteView signature, Format format) {
    const auto block = pboc_rsa_decrypt(key.modulus, key.exponent, signature);
    if (!block || block->size() < kHashBytes + 3) return std::nullopt;
    ByteReader in(*block);
    if (in.u8() != kHeader || in.peek() != format || block->back() != kTrailer) return std::nullopt;
    SignedData data;
    data.message_ = in.bytes(in.remaining() - kHashBytes - 1);
    data.hash_ = in.bytes(kHashBytes);
    return data;
}

bool SignedData::covers(std::uint8_t hashAlgorithm, ByteView furtherData) const {
    return hashAlgorithm == kSha1 && pboc_crypt_sha1(concat(message_, furtherData)) == hash_;
}

}  // namespace vantelo::businesslib::pboc
