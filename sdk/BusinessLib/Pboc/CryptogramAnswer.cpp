#include "sdk/BusinessLib/Pboc/CryptogramAnswer.h"

#include <algorithm>

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kLongestSignedObjects = 128;

Status takeFormat1(Kernel& k, ByteView value) {
    ByteReader in(value);
    const ByteView cid = in.take(1), atc = in.take(2), cryptogram = in.take(8);
    if (!in.ok() || (cid[0] == 0 && atc[0] == 0 && atc[1] == 0)) return kFormatError;
    k.cardinfo[tag::kCid].set(cid);
    k.cardinfo[tag::kAtc].set(atc);
    k.cardinfo[tag::kCryptogram].set(cryptogram);
    if (!in.atEnd()) k.cardinfo[tag::kIad].set(in.rest());
    k.sys_val.answer = {.hasCid = true, .hasAtc = true, .hasCryptogram = true};
    return kOk;
}

Status takeFormat2(Kernel& k, ByteView value) {
    const auto objects = parseObjects(value);
    if (!objects) return kFormatError;
    auto& answer = k.sys_val.answer;
    for (const DataObject& object : *objects) {
        if (object.tag != tag::kSignedDynamicData) append(answer.signedObjects, object.encoded);
        constexpr Tag kTaken[] = {tag::kCid, tag::kAtc, tag::kCryptogram, tag::kIad, tag::kSignedDynamicData};
        if (std::ranges::count(kTaken, object.tag) == 0) continue;
        DataElement& element = k.cardinfo[object.tag];
        if (!element.item().allows(object.value.size())) return kFormatError;
        element.set(object.value);
    }
    answer.hasCid = findObject(*objects, tag::kCid);
    answer.hasAtc = findObject(*objects, tag::kAtc);
    answer.hasCryptogram = findObject(*objects, tag::kCryptogram);
    answer.hasSignature = findObject(*objects, tag::kSignedDynamicData);
    return k.sys_val.isCdaPending() && answer.signedObjects.size() > kLongestSignedObjects ? kFormatError : kOk;
}

// An electronic cash card ends its issuer application data with five bytes of the new balance and a MAC of four.
void takeCashBalance(DataRecord& cardinfo) {
    constexpr std::size_t kBalanceBytes = 5, kMacBytes = 4;
    const ByteView iad = cardinfo[tag::kIad].value();
    if (iad.size() < kBalanceBytes + kMacBytes) return;
    DataElement& balance = cardinfo[tag::kCashBalance];
    balance.write(concat(balance[0], iad.last(kBalanceBytes + kMacBytes).first(kBalanceBytes)));
}

bool isComplete(const Kernel& k) {
    const auto& answer = k.sys_val.answer;
    if (!answer.hasCid || !answer.hasAtc) return false;
    const bool mustBeSigned = k.sys_val.isCdaPending() && cryptogramKind(k) != cryptogram::kAac;
    return answer.hasSignature || (answer.hasCryptogram && !mustBeSigned);
}

}  // namespace

Status emv_generate_ac(Kernel& k, const CardResponse& response) {
    k.sys_val.answer = {};
    if (!response.ok()) return response.status == sw::kConditionsNotSatisfied ? kNotAccepted : kCardRefused;
    const auto answer = exactObject(response.data);
    if (!answer || (answer->tag != tag::kFormat1 && answer->tag != tag::kFormat2)) return kFormatError;
    if (const Status status = (answer->tag == tag::kFormat1 ? takeFormat1 : takeFormat2)(k, answer->value))
        return status;
    if (k.isElectronicCash()) takeCashBalance(k.cardinfo);
    return isComplete(k) ? kOk : kFormatError;
}

std::uint8_t cryptogramKind(const Kernel& k) {
    return k.cardinfo[tag::kCid][0] & cryptogram::kKindBits;
}

Reason cryptogramReason(const Kernel& k) {
    return Reason(k.cardinfo[tag::kCid][0] & 0x07);
}

}  // namespace vantelo::businesslib::pboc
