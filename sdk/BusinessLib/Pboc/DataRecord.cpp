#include "sdk/BusinessLib/Pboc/DataRecord.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/ByteReader.h"

namespace vantelo::businesslib::pboc {

const DataElement* DataRecord::find(Tag tag) const {
    const auto found = std::ranges::find(elements_, tag, [](const DataElement& element) { return element.item().tag; });
    return found == elements_.end() ? nullptr : &*found;
}

DataElement* DataRecord::find(Tag tag) {
    return const_cast<DataElement*>(std::as_const(*this).find(tag));
}

const DataElement& DataRecord::operator[](Tag tag) const {
    if (const DataElement* element = find(tag)) return *element;
    throw std::logic_error("no such data element");
}

DataElement& DataRecord::operator[](Tag tag) {
    return const_cast<DataElement&>(std::as_const(*this)[tag]);
}

bool DataRecord::meets(Requirement requirement) const {
    return std::ranges::all_of(elements_, [&](const DataElement& element) {
        return element.isPresent() || !(element.item().requirements & requirement);
    });
}

void DataRecord::clear() {
    for (DataElement& element : elements_) element.clear();
}

Bytes DataRecord::image() const {
    Bytes bytes;
    for (const DataElement& element : elements_) {
        if (!element.item().isFixed()) append(bytes, element.value().size());
        append(bytes, element.room());
    }
    return bytes;
}

bool DataRecord::overlay(ByteView bytes) {
    Bytes flat = image();
    if (bytes.size() > flat.size()) return false;
    std::ranges::copy(bytes, flat.begin());

    ByteReader in(flat);
    std::vector<DataElement> loaded = elements_;
    for (DataElement& element : loaded) {
        const ItemDescriptor& item = element.item();
        const std::size_t length = item.isFixed() ? item.maxLength : in.u8();
        if (length > item.maxLength) return false;
        element.set(in.take(item.maxLength).first(length));
    }
    elements_ = std::move(loaded);
    return true;
}

}  // namespace vantelo::businesslib::pboc
