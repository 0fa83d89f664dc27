#include "sdk/BusinessLib/Pboc/DataObjects.h"

#include <algorithm>

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::uint8_t kSecondTagByteFollows = 0x1F;

// False when nothing else is left.
bool skipPadding(ByteReader& in) {
    while (in.peek() == 0x00 || in.peek() == 0xFF) in.skip(1);
    return !in.atEnd();
}

Tag readShortTag(ByteReader& in) {
    const std::uint8_t first = in.u8();
    return (first & kSecondTagByteFollows) == kSecondTagByteFollows ? first << 8 | in.u8() : first;
}

DataObject readObject(ByteReader& in, ByteView whole) {
    const std::size_t start = in.position();
    const Tag tag = readShortTag(in);
    const ByteView value = in.take(parse_extlen(in));
    return {tag, value, whole.subspan(start, in.position() - start)};
}

}  // namespace

std::optional<DataObject> firstObject(ByteView bytes) {
    ByteReader in(bytes);
    skipPadding(in);
    const DataObject object = readObject(in, bytes);
    return in.ok() ? std::optional(object) : std::nullopt;
}

std::optional<DataObjects> parseObjects(ByteView bytes) {
    DataObjects objects;
    ByteReader in(bytes);
    while (skipPadding(in)) objects.push_back(readObject(in, bytes));
    return in.ok() ? std::optional(objects) : std::nullopt;
}

std::optional<DataObject> onlyObject(ByteView bytes) {
    const auto objects = parseObjects(bytes);
    return objects && objects->size() == 1 ? std::optional(objects->front()) : std::nullopt;
}

std::optional<DataObject> exactObject(ByteView bytes) {
    const auto object = firstObject(bytes);
    return object && object->encoded.size() == bytes.size() ? object : std::nullopt;
}

std::optional<DataObjects> parseTemplate(ByteView bytes, Tag tag) {
    const auto outer = firstObject(bytes);
    return outer && outer->tag == tag && bytes[0] == tag ? parseObjects(outer->value) : std::nullopt;
}

std::optional<std::vector<ListEntry>> parseList(ByteView list) {
    std::vector<ListEntry> entries;
    ByteReader in(list);
    while (skipPadding(in)) entries.push_back({readShortTag(in), in.u8()});
    return in.ok() ? std::optional(entries) : std::nullopt;
}

const DataObject* findObject(const DataObjects& objects, Tag tag) {
    const auto found = std::ranges::find(objects, tag, &DataObject::tag);
    return found == objects.end() ? nullptr : &*found;
}

ByteView valueOf(const DataObjects& objects, Tag tag) {
    const DataObject* object = findObject(objects, tag);
    return object ? object->value : ByteView();
}

}  // namespace vantelo::businesslib::pboc
