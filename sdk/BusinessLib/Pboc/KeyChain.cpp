#include "sdk/BusinessLib/Pboc/KeyChain.h"

#include <algorithm>

#include "platform/core/ByteReader.h"
#include "sdk/BusinessLib/Pboc/Numbers.h"
#include "sdk/BusinessLib/Pboc/SignedData.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kRidBytes = 5;
constexpr std::size_t kIssuerIdentifierBytes = 4, kPanBytes = 10;
constexpr std::size_t kShortestIssuerIdentifier = 3;
constexpr std::uint8_t kRsa = 0x01;

// Where the card keeps one certified key.
struct KeyTags {
    Tag certificate, remainder, exponent;
};
constexpr KeyTags kIssuerKeyTags{tag::kIssuerCertificate, tag::kIssuerRemainder, tag::kIssuerExponent};
constexpr KeyTags kIccKeyTags{tag::kIccCertificate, tag::kIccRemainder, tag::kIccExponent};
constexpr KeyTags kPinKeyTags{tag::kPinCertificate, tag::kPinRemainder, tag::kPinExponent};

// The issuer's and the card's certificates differ only in the length of the subject: issuer identifier or PAN.
struct Certificate {
    SignedData signedData;
    Bytes subject, expiry, serialNumber;
    std::uint8_t hashAlgorithm, keyAlgorithm, keyLength, exponentLength;
    Bytes leftmostKey;

    bool needsRemainder() const { return keyLength > leftmostKey.size(); }
};

std::optional<Certificate> recover(const PublicKey& signer, ByteView signature, SignedData::Format format) {
    const auto data = SignedData::recover(signer, signature, format);
    if (!data) return std::nullopt;
    ByteReader in(data->fields());
    Certificate certificate{
        .signedData = *data,
        .subject = in.bytes(format == SignedData::kIssuerCertificate ? kIssuerIdentifierBytes : kPanBytes),
        .expiry = in.bytes(2),
        .serialNumber = in.bytes(3),
        .hashAlgorithm = in.u8(),
        .keyAlgorithm = in.u8(),
        .keyLength = in.u8(),
        .exponentLength = in.u8(),
        .leftmostKey = toBytes(in.rest())};
    return in.ok() ? std::optional(certificate) : std::nullopt;
}

// A certificate is good to the end of its month (MMYY), and every year is 20YY.
bool emv_expire_dateverify(const Kernel& k, ByteView expiry) {
    const DataElement& today = k.terminfo[tag::kDate];
    return std::pair(expiry[1], expiry[0]) < std::pair(today[0], today[1]);
}

ByteView ridOf(const Kernel& k) {
    return k.terminfo[tag::kTerminalAid].room().first(kRidBytes);
}

bool isRevoked(const Kernel& k, const Certificate& certificate) {
    const Bytes entry = concat(ridOf(k), k.cardinfo[tag::kCaKeyIndex].value(), certificate.serialNumber);
    return std::ranges::count(k.term_ipkrevoke, entry) != 0;
}

bool lacksRemainder(Kernel& k, const Certificate& certificate, KeyTags tags) {
    const bool lacks = certificate.needsRemainder() && !k.cardinfo.has(tags.remainder);
    k.setIf(lacks, tvr::kIccDataMissing);
    return lacks;
}

ByteView neededRemainder(const Kernel& k, const Certificate& certificate, KeyTags tags) {
    return certificate.needsRemainder() ? k.cardinfo[tags.remainder].value() : ByteView();
}

// The whole key, if it is an RSA key of the stated length that the certificate's hash vouches for.
std::optional<PublicKey> certifiedKey(const Certificate& certificate, ByteView remainder, ByteView exponent,
                                      ByteView staticData = {}) {
    if (!certificate.signedData.covers(certificate.hashAlgorithm, concat(remainder, exponent, staticData)) ||
        certificate.keyAlgorithm != kRsa)
        return std::nullopt;
    Bytes modulus = concat(certificate.leftmostKey, remainder);
    if (certificate.needsRemainder() && modulus.size() != certificate.keyLength) return std::nullopt;
    modulus.resize(certificate.keyLength);
    return PublicKey{modulus, toBytes(exponent)};
}

std::optional<Certificate> cardCertificate(const Kernel& k, KeyTags tags) {
    return recover(*k.sys_val.issuerKey, k.cardinfo[tags.certificate].value(), SignedData::kIccCertificate);
}

}  // namespace

Status emv_get_capk(Kernel& k) {
    if (k.sys_val.caKey) return kOk;
    for (const DataRecord* entry : k.term_capk.used()) {
        const DataRecord& key = *entry;
        if (!key[cakey::kRid].equals(ridOf(k)) || !key[cakey::kIndex].equals(k.cardinfo[tag::kCaKeyIndex].value()))
            continue;
        k.sys_val.caKey = {toBytes(key[cakey::kModulus].value()), toBytes(key[cakey::kExponent].value())};
        return kOk;
    }
    return kFailed;
}

Status emv_get_ipk(Kernel& k) {
    if (k.sys_val.issuerKey) return kOk;
    if (const Status status = emv_get_capk(k)) return status;
    const KeyTags tags = kIssuerKeyTags;
    const auto certificate =
        recover(*k.sys_val.caKey, k.cardinfo[tags.certificate].value(), SignedData::kIssuerCertificate);
    if (!certificate) return kFormatError;
    if (lacksRemainder(k, *certificate, tags)) return kDataMissing;

    const auto key =
        certifiedKey(*certificate, neededRemainder(k, *certificate, tags), k.cardinfo[tags.exponent].value());
    const std::string issuer = compressedDigits(certificate->subject);
    const std::string pan = compressedDigits(k.cardinfo[tag::kPan].value());
    if (!key || issuer.size() < kShortestIssuerIdentifier || !pan.starts_with(issuer)) return kFormatError;
    if (emv_expire_dateverify(k, certificate->expiry) || isRevoked(k, *certificate)) return kFailed;
    k.sys_val.issuerKey = key;
    return kOk;
}

Status emv_get_iccpk(Kernel& k) {
    if (k.sys_val.iccKey) return kOk;
    if (const Status status = emv_get_ipk(k)) return status;
    const KeyTags tags = kIccKeyTags;
    const auto certificate = cardCertificate(k, tags);
    if (!certificate) return kFailed;
    if (lacksRemainder(k, *certificate, tags)) return kDataMissing;
    if (!startsWith(certificate->subject, k.cardinfo[tag::kPan].value()) ||
        emv_expire_dateverify(k, certificate->expiry))
        return kFailed;
    k.sys_val.iccKey = certifiedKey(*certificate, neededRemainder(k, *certificate, tags),
                                    k.cardinfo[tags.exponent].value(), k.sys_val.staticData);
    return k.sys_val.iccKey ? kOk : kFailed;
}

Status emv_get_iccpin_epk(Kernel& k) {
    if (k.sys_val.pinKey) return kOk;
    if (const Status status = emv_get_ipk(k)) return status;
    const KeyTags tags = kPinKeyTags;
    const auto certificate = cardCertificate(k, tags);
    if (!certificate || emv_expire_dateverify(k, certificate->expiry)) return kFailed;
    const std::string pan = compressedDigits(certificate->subject);
    if (pan.empty() || pan != compressedDigits(k.cardinfo[tag::kPan].value())) return kFailed;
    k.sys_val.pinKey =
        certifiedKey(*certificate, k.cardinfo[tags.remainder].value(), k.cardinfo[tags.exponent].value());
    return k.sys_val.pinKey ? kOk : kFailed;
}

std::optional<PublicKey> emv_getpin_encipher_epk(Kernel& k) {
    if (k.cardinfo.has(tag::kPinCertificate) && k.cardinfo.has(tag::kPinExponent))
        return emv_get_iccpin_epk(k) == kOk ? k.sys_val.pinKey : std::nullopt;
    return emv_get_iccpk(k) == kOk ? k.sys_val.iccKey : std::nullopt;
}

}  // namespace vantelo::businesslib::pboc
