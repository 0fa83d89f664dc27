#include "sdk/BusinessLib/Pboc/DataAuthentication.h"

#include <algorithm>

#include "sdk/BusinessLib/OrvekServer/algorithm/Sha1.h"
#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"
#include "sdk/BusinessLib/Pboc/Dol.h"
#include "sdk/BusinessLib/Pboc/KeyChain.h"
#include "sdk/BusinessLib/Pboc/RecordReading.h"
#include "sdk/BusinessLib/Pboc/SignedData.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kCryptogramBytes = 8;

Status requireData(Kernel& k, Requirement requirement) {
    if (k.cardinfo.meets(requirement)) return kOk;
    k.set(tvr::kIccDataMissing);
    return kDataMissing;
}

bool mayUseDefaultDdol(const Kernel& k) {
    return k.terminfo[slot::kDefaultDdolAllowed][0] != 0;
}

Status emv_sd_verify(Kernel& k) {
    const Bytes& staticData = k.sys_val.staticData;
    const auto data =
        SignedData::recover(*k.sys_val.issuerKey, k.cardinfo[tag::kSignedStaticData].value(), SignedData::kStaticData);
    if (!data || data->size() + staticData.size() > kLongestStaticData) return kFailed;
    ByteReader in(data->fields());
    const std::uint8_t hashAlgorithm = in.u8();
    const ByteView authenticationCode = in.take(2);
    if (!in.ok() || !data->covers(hashAlgorithm, staticData)) return kFailed;
    k.cardinfo[tag::kDataAuthenticationCode].set(authenticationCode);
    return kOk;
}

Status emv_static_auth(Kernel& k) {
    if (const Status status = requireData(k, kForSda)) return status;
    return emv_get_ipk(k) == kOk ? emv_sd_verify(k) : kFailed;
}

Status emv_init_dynamic_auth(Kernel& k) {
    if (const Status status = requireData(k, kForDda)) return status;
    return emv_get_iccpk(k);
}

Status emv_combine_dda_firstHalf(Kernel& k) {
    if (!k.cardinfo.has(tag::kDdol)) {
        k.set(tvr::kIccDataMissing);
        if (!mayUseDefaultDdol(k)) return kDataMissing;
    }
    return emv_init_dynamic_auth(k);
}

// The card's dynamic signature. Only CDA puts more than the number into it.
struct DynamicSignature {
    SignedData signedData;
    std::uint8_t hashAlgorithm;
    Bytes number, rest;
};

std::optional<DynamicSignature> recoverDynamicSignature(const Kernel& k) {
    const auto data =
        SignedData::recover(*k.sys_val.iccKey, k.cardinfo[tag::kSignedDynamicData].value(), SignedData::kDynamicData);
    if (!data) return std::nullopt;
    ByteReader fields(data->fields());
    const std::uint8_t hashAlgorithm = fields.u8();
    ByteReader dynamicData(fields.take(fields.u8()));
    const Bytes number = dynamicData.bytes(dynamicData.u8());
    if (!dynamicData.ok() || number.size() > k.cardinfo[tag::kDynamicNumber].item().maxLength) return std::nullopt;
    return DynamicSignature{*data, hashAlgorithm, number, toBytes(dynamicData.rest())};
}

Status emv_form_dynsign_generate(Kernel& k) {
    const bool hasOwn = k.cardinfo.has(tag::kDdol);
    if (!hasOwn && !mayUseDefaultDdol(k)) return kNoDdol;
    const DataElement& ddol = hasOwn ? k.cardinfo[tag::kDdol] : k.terminfo[slot::kDefaultDdol];
    return emv_dol_process(k, DolMode::Ddol, ddol.value(), k.sys_val.ddolData);
}

Status emv_dynsign_generate(Kernel& k, const CardResponse& response) {
    if (!response.ok()) return kCardRefused;
    const auto answer = exactObject(response.data);
    if (!answer) return kFormatError;
    ByteView signature = answer->tag == tag::kFormat1 ? answer->value : ByteView();
    if (const auto objects = parseTemplate(response.data, tag::kFormat2))
        signature = valueOf(*objects, tag::kSignedDynamicData);
    DataElement& element = k.cardinfo[tag::kSignedDynamicData];
    if (signature.empty() || !element.item().allows(signature.size())) return kFormatError;
    element.set(signature);
    return kOk;
}

Status emv_dynsign_verify(Kernel& k) {
    const auto signature = recoverDynamicSignature(k);
    if (!signature || !signature->signedData.covers(signature->hashAlgorithm, k.sys_val.ddolData)) return kFailed;
    k.cardinfo[tag::kDynamicNumber].set(signature->number);
    return kOk;
}

Status dynamicAuthentication(Kernel& k) {
    if (k.sys_val.odaFailed || emv_init_dynamic_auth(k)) return kFailed;
    if (const Status status = emv_form_dynsign_generate(k)) return status;
    if (const Status status = emv_dynsign_generate(k, iso7816_internal_auth(k.sys_val.ddolData))) return status;
    return emv_dynsign_verify(k);
}

Status conclude(Kernel& k, bool hasFailed, Flag failure) {
    k.set(failure, hasFailed);
    k.set(tsi::kOfflineAuthentication);
    return kOk;
}

Status cidMismatch(std::uint8_t signedCid) {
    const std::uint8_t kind = signedCid & cryptogram::kKindBits;
    return kind == cryptogram::kArqc ? kSignedArqc : kind == cryptogram::kAac ? kFailed : kSignedOtherCid;
}

}  // namespace

Status pboc_dataauth(Kernel& k) {
    Transaction& transaction = k.sys_val;
    if (k.has(aip::kCda) && k.has(capability::kCda)) {
        transaction.cdaRequested = !transaction.odaFailed && emv_combine_dda_firstHalf(k) == kOk;
        // Whether it succeeds shows only with the cryptogram.
        return transaction.cdaRequested ? kOk : conclude(k, true, tvr::kCdaFailed);
    }
    if (k.has(aip::kDda) && k.has(capability::kDda)) {
        const Status status = dynamicAuthentication(k);
        if (status == kFormatError || status == kCardRefused) return status;
        return conclude(k, status != kOk, tvr::kDdaFailed);
    }
    if (k.has(aip::kSda) && k.has(capability::kSda))
        return conclude(k, transaction.odaFailed || emv_static_auth(k) != kOk, tvr::kSdaFailed);
    k.set(tvr::kNoOfflineAuthentication);
    k.clear(tsi::kOfflineAuthentication);
    return kOk;
}

Status emv_combine_dda(Kernel& k, GenerateAc which) {
    const Transaction& t = k.sys_val;
    if (!t.answer.hasCid || !t.answer.hasAtc || !t.answer.hasSignature) return kSignatureMissing;
    const auto signature = recoverDynamicSignature(k);
    if (!signature) return kFailed;
    ByteReader in(signature->rest);
    const std::uint8_t cid = in.u8();
    const Bytes cryptogram = in.bytes(kCryptogramBytes), transactionHash = in.bytes(kSha1Bytes);
    if (!in.ok()) return kFailed;
    if (cid != k.cardinfo[tag::kCid][0]) return cidMismatch(cid);

    const bool isSecond = which == GenerateAc::Second;
    const bool lacksNumber = isSecond ? t.cdol2LacksNumber : t.cdol1LacksNumber;
    const ByteView number = lacksNumber ? ByteView() : k.terminfo[tag::kUnpredictableNumber].value();
    const Bytes dialogue = concat(t.pdolData, t.cdol1Data, isSecond ? t.cdol2Data : Bytes(), t.answer.signedObjects);
    if (!signature->signedData.covers(signature->hashAlgorithm, number) || pboc_crypt_sha1(dialogue) != transactionHash)
        return kFailed;
    k.cardinfo[tag::kDynamicNumber].set(signature->number);
    k.cardinfo[tag::kCryptogram].set(cryptogram);
    return kOk;
}

}  // namespace vantelo::businesslib::pboc
