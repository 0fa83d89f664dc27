#pragma once

#include "sdk/BusinessLib/OrvekServer/libcomm/Tlv.h"
#include "sdk/BusinessLib/Pboc/Tags.h"

// BER-TLV as cards and issuers send it: tags of one or two bytes, with 00 and FF as padding between objects.
namespace vantelo::businesslib::pboc {

// Its views point into the bytes that it was read from.
struct DataObject {
    Tag tag = 0;
    ByteView value;
    // With tag and length, as received.
    ByteView encoded;
};
using DataObjects = std::vector<DataObject>;

// One entry of a data object list.
struct ListEntry {
    Tag tag;
    std::uint8_t length;
};

inline constexpr auto parse_extlen = readLength;

// Each gives nothing when something runs past the end.
std::optional<DataObject> firstObject(ByteView bytes);
std::optional<DataObjects> parseObjects(ByteView bytes);
// The one object that the bytes hold, with nothing but padding around it.
std::optional<DataObject> onlyObject(ByteView bytes);
// The same without any padding.
std::optional<DataObject> exactObject(ByteView bytes);
// The content of the template with which the bytes begin.
std::optional<DataObjects> parseTemplate(ByteView bytes, Tag tag);
std::optional<std::vector<ListEntry>> parseList(ByteView list);

const DataObject* findObject(const DataObjects& objects, Tag tag);
// Empty when the object is absent.
ByteView valueOf(const DataObjects& objects, Tag tag);

}  // namespace vantelo::businesslib::pboc
