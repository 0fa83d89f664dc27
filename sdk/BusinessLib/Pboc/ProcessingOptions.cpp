#include "sdk/BusinessLib/Pboc/ProcessingOptions.h"

#include <algorithm>

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kLongestPdolData = 100;
constexpr std::size_t kAipBytes = 2, kAflEntryBytes = 4, kShortestFormat1Answer = 8;

// A PDOL is filled from the terminal's data alone.
std::optional<Bytes> pdolData(const Kernel& k) {
    const auto entries = parseList(k.cardinfo[tag::kPdol].value());
    if (!entries) return std::nullopt;
    Bytes data;
    for (const auto& [tag, length] : *entries) {
        const DataElement* element = k.terminfo.find(tag);
        append(data, element ? element->fitted(length) : Bytes(length));
    }
    return data.size() <= kLongestPdolData ? std::optional(data) : std::nullopt;
}

std::vector<AflEntry> aflEntries(ByteView afl) {
    std::vector<AflEntry> entries;
    for (ByteReader in(afl); in.remaining() >= kAflEntryBytes;) entries.push_back({in.u8(), in.u8(), in.u8(), in.u8()});
    return entries;
}

Status store(Kernel& k, ByteView aip, ByteView afl) {
    k.sys_val.afl = aflEntries(afl);
    if (aip.empty() || k.sys_val.afl.empty()) return kDataMissing;
    k.cardinfo[tag::kAip].set(aip);
    k.cardinfo[tag::kAfl].set(afl.first(k.sys_val.afl.size() * kAflEntryBytes));
    return kOk;
}

Status takeFormat1(Kernel& k, const DataObject& answer) {
    if (answer.encoded.size() < kShortestFormat1Answer || answer.value.size() % kAflEntryBytes != kAipBytes)
        return kFormatError;
    const ByteView afl = answer.value.subspan(kAipBytes);
    if (std::ranges::count(aflEntries(afl), 0, &AflEntry::sfiByte) != 0) return kFormatError;
    return store(k, answer.value.first(kAipBytes), afl);
}

Status takeFormat2(Kernel& k, const DataObject& answer) {
    const auto objects = parseObjects(answer.value);
    if (!objects) return kFormatError;
    const DataObject* aip = findObject(*objects, tag::kAip);
    if (aip && aip->value.size() != kAipBytes) return kFormatError;
    return store(k, valueOf(*objects, tag::kAip), valueOf(*objects, tag::kAfl));
}

Status emv_gpo_retdata(Kernel& k, const CardResponse& response) {
    if (response.status == sw::kConditionsNotSatisfied) return kConditionsNotSatisfied;
    if (response.status == sw::kCurrencyNotSupported) return kNotAccepted;
    if (!response.ok()) return kCardRefused;
    const auto answer = exactObject(response.data);
    if (answer && answer->tag == tag::kFormat1) return takeFormat1(k, *answer);
    if (answer && answer->tag == tag::kFormat2) return takeFormat2(k, *answer);
    return kFormatError;
}

}  // namespace

Status pboc_initial_app(Kernel& k) {
    const auto data = pdolData(k);
    if (!data) return kFormatError;
    k.sys_val.pdolData = *data;
    return emv_gpo_retdata(k, pboc_GPO_command(encodeTlv(tag::kCommandTemplate, *data)));
}

}  // namespace vantelo::businesslib::pboc
