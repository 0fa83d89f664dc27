#include "sdk/BusinessLib/Pboc/Fci.h"

#include <algorithm>

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kLongestLanguage = 8;
constexpr std::size_t kLongestDirectoryDiscretionary = 64;

bool isRepeated(const DataObjects& objects, Tag tag) {
    return std::ranges::count(objects, tag, &DataObject::tag) > 1;
}

Status takeByte(std::optional<std::uint8_t>& field, ByteView value) {
    if (value.size() != 1) return kOutOfRange;
    field = value[0];
    return kOk;
}

Status takeIssuerDiscretionary(Fci& fci, ByteView value) {
    const auto objects = parseObjects(value);
    if (!objects || isRepeated(*objects, tag::kLogEntry)) return kFormatError;
    fci.issuerDiscretionary = toBytes(value);
    return kOk;
}

Status takeProprietary(Fci& fci, const DataObject& object) {
    switch (object.tag) {
        case tag::kSfi:
            return takeByte(fci.sfi, object.value);
        case tag::kPriority:
            return takeByte(fci.priority, object.value);
        case tag::kCodeTable:
            return takeByte(fci.codeTable, object.value);
        case tag::kFciDiscretionary:
            return takeIssuerDiscretionary(fci, object.value);
        case tag::kLanguage:
            fci.language = cutTo(kLongestLanguage, object.value);
            break;
        case tag::kLabel:
            fci.label = cutTo(kLongestName, object.value);
            break;
        case tag::kPreferredName:
            fci.preferredName = cutTo(kLongestName, object.value);
            break;
        case tag::kPdol:
            fci.pdol = toBytes(object.value);
            break;
    }
    return kOk;
}

}  // namespace

Bytes cutTo(std::size_t length, ByteView value) {
    return toBytes(value.first(std::min(length, value.size())));
}

Status pboc_save_fci(ByteView proprietary, Fci& fci) {
    const auto objects = parseObjects(proprietary);
    if (!objects) return kFormatError;
    for (const Tag single : {tag::kSfi, tag::kPriority, tag::kPdol})
        if (isRepeated(*objects, single)) return kFormatError;
    for (const DataObject& object : *objects)
        if (const Status status = takeProprietary(fci, object)) return status;
    return kOk;
}

Status emv_read_selectretdata(ByteView response, Fci& fci) {
    const auto objects = parseTemplate(response, tag::kFci);
    if (!objects || isRepeated(*objects, tag::kDfName) || findObject(*objects, tag::kPdol)) return kFormatError;
    const DataObject *name = findObject(*objects, tag::kDfName),
                     *proprietary = findObject(*objects, tag::kFciProprietary);
    if (!name || !proprietary || name->value.size() > kLongestName) return kFormatError;
    fci = {.dfName = toBytes(name->value)};
    return pboc_save_fci(proprietary->value, fci);
}

Status pboc_deal_selectdf(ByteView response, Fci& fci) {
    if (const Status status = emv_read_selectretdata(response, fci)) return status;
    const bool namesFile = fci.sfi >= 1 && fci.sfi <= kLastEmvSfi;
    return namesFile && fci.issuerDiscretionary.size() <= kLongestDirectoryDiscretionary ? kOk : kFormatError;
}

}  // namespace vantelo::businesslib::pboc
