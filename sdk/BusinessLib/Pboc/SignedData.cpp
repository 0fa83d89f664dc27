#include "sdk/BusinessLib/Pboc/SignedData.h"

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/OrvekServer/algorithm/Sha1.h"
#include "sdk/BusinessLib/Pboc/Hooks.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::uint8_t kHeader = 0x6A, kTrailer = 0xBC, kSha1 = 0x01;
// Header, format and trailer.
constexpr std::size_t kFramingBytes = 3;

}  // namespace

std::optional<SignedData> SignedData::recover(const PublicKey& key, ByteView signature, Format format) {
    const auto block = pboc_rsa_decrypt(key.modulus, key.exponent, signature);
    if (!block || block->size() < kSha1Bytes + kFramingBytes) return std::nullopt;
    ByteReader in(*block);
    if (in.u8() != kHeader || in.peek() != format || block->back() != kTrailer) return std::nullopt;
    SignedData data;
    data.message_ = in.bytes(in.remaining() - kSha1Bytes - sizeof kTrailer);
    data.hash_ = in.bytes(kSha1Bytes);
    return data;
}

bool SignedData::covers(std::uint8_t hashAlgorithm, ByteView furtherData) const {
    return hashAlgorithm == kSha1 && pboc_crypt_sha1(concat(message_, furtherData)) == hash_;
}

}  // namespace vantelo::businesslib::pboc
