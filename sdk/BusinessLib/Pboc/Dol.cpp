#include "sdk/BusinessLib/Pboc/Dol.h"

#include <algorithm>

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kLongestTdolData = 255;

Bytes valueFor(const Kernel& k, ListEntry entry) {
    const DataElement* element = k.find(entry.tag);
    return element ? element->fitted(entry.length) : Bytes(entry.length);
}

std::optional<Bytes> emv_tdol_process(const Kernel& k, ByteView tdol) {
    const auto entries = parseList(tdol);
    if (!entries) return std::nullopt;
    Bytes data;
    for (const ListEntry entry : *entries) append(data, valueFor(k, entry));
    return data.size() <= kLongestTdolData ? std::optional(data) : std::nullopt;
}

// EMV Book 3, 9.2.2.
std::optional<Bytes> tcHash(Kernel& k) {
    const bool hasOwn = k.cardinfo.has(tag::kTdol);
    const auto data = emv_tdol_process(k, (hasOwn ? k.cardinfo[tag::kTdol] : k.terminfo[slot::kDefaultTdol]).value());
    if (!data) return std::nullopt;
    k.setIf(!hasOwn && !data->empty(), tvr::kDefaultTdolUsed);
    const Bytes hash = pboc_crypt_sha1(*data);
    k.terminfo[tag::kTcHash].set(hash);
    return hash;
}

bool& lacksNumber(Transaction& t, DolMode mode) {
    return mode == DolMode::Cdol1   ? t.cdol1LacksNumber
           : mode == DolMode::Cdol2 ? t.cdol2LacksNumber
                                    : t.ddolLacksNumber;
}

}  // namespace

Status emv_dol_process(Kernel& k, DolMode mode, ByteView dol, Bytes& data) {
    const auto entries = parseList(dol);
    if (!entries) return kFormatError;
    data.clear();
    for (const ListEntry entry : *entries) {
        const auto value = entry.tag == tag::kTcHash ? tcHash(k) : valueFor(k, entry);
        if (!value || data.size() + value->size() > kMaxCommandData) return kFormatError;
        append(data, *value);
    }
    if (std::ranges::count(*entries, tag::kUnpredictableNumber, &ListEntry::tag) != 0) return kOk;
    lacksNumber(k.sys_val, mode) = true;
    return mode != DolMode::Ddol && k.has(aip::kCda) && k.has(capability::kCda) ? kOk : kFailed;
}

}  // namespace vantelo::businesslib::pboc
