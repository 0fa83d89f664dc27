#include "sandbox/cards/ChipIssuer.h"

#include <algorithm>

#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

constexpr std::uint8_t kSha1 = 0x01, kRsa = 0x01;

struct KeyTags {
    std::uint32_t certificate, remainder, exponent;
};

Bytes paddedDigits(std::string digits, std::size_t bytes) {
    digits.resize(2 * bytes, 'F');
    return fromHex(digits).value();
}

// The heading is the format, the subject and the expiry.
void addCertificate(Tags& tags, KeyTags where, const RsaKey& signer, ByteView heading, const RsaKey& key,
                    ByteView staticData = {}) {
    const Bytes message = concat(heading, ChipProfile::kCertificateSerial, kSha1, kRsa, key.modulus.size(),
                                 key.exponent.size(), key.modulus);
    const ByteView remainder = ByteView(message).subspan(std::min(message.size(), signer.capacity()));
    tags[where.certificate] = signer.sign(message, concat(remainder, key.exponent, staticData));
    tags[where.exponent] = key.exponent;
    if (!remainder.empty()) tags[where.remainder] = toBytes(remainder);
}

}  // namespace

Tags ChipIssuer::certify(const ChipProfile& profile, ByteView staticData) const {
    using enum ChipProfile::Authentication;
    if (profile.authentication == None) return {};
    const RsaKey& issuerKey = profile.issuerKey();
    Tags tags = {{0x8F, {ChipProfile::kCaKeyIndex}}};
    addCertificate(tags, {0x90, 0x92, 0x9F32}, profile.caKey(),
                   concat(0x02, paddedDigits(card_.pan.substr(0, 6), 4), profile.issuerCertificateExpiry), issuerKey);

    const Bytes heading = concat(0x04, paddedDigits(card_.pan, 10), profile.iccCertificateExpiry);
    if (profile.authentication == Sda)
        tags[0x93] = issuerKey.sign(concat(0x03, kSha1, "DA C0"_hex), staticData);
    else
        addCertificate(tags, {0x9F46, 0x9F48, 0x9F47}, issuerKey, heading, profile.iccKey(), staticData);
    if (profile.hasPinKey) addCertificate(tags, {0x9F2D, 0x9F2F, 0x9F2E}, issuerKey, heading, profile.pinKey());
    return tags;
}

bool ChipIssuer::verifies(const Tags& request) const {
    return request.contains(0x9F26) && request.at(0x9F26) == card_.cryptogram(request);
}

Bytes ChipIssuer::answer(const Tags& request, std::string_view responseCode) const {
    const ByteView code = asBytes(responseCode);
    return concat(tlv(0x8A, code), tlv(0x91, authenticationData(request.at(0x9F26), code)));
}

Bytes ChipIssuer::script(const Tags& request, std::uint8_t tag, ByteView identifier,
                         const std::vector<Bytes>& commands) const {
    Bytes content = tlv(0x9F18, identifier);
    for (const ByteView command : commands) {
        const ByteView data = command.subspan(4);
        const Bytes bare = concat(command.first(4), data.size() + kMacBytes, data);
        append(content, tlv(0x86, concat(bare, scriptMac(bare, request.at(0x9F36), request.at(0x9F26)))));
    }
    return tlv(tag, content);
}

Bytes ChipIssuer::authenticationData(ByteView arqc, ByteView responseCode) const {
    Bytes block = toBytes(arqc);
    for (std::size_t i = 0; i < responseCode.size(); ++i) block.at(i) ^= responseCode[i];
    return concat(encryptEcb(card_.chipKey(), block), responseCode);
}

Bytes ChipIssuer::scriptMac(ByteView commandWithoutMac, ByteView atc, ByteView arqc) const {
    return resized(retailMac(card_.chipKey(), concat(commandWithoutMac, atc, arqc)), kMacBytes);
}

}  // namespace vantelo::sandbox
