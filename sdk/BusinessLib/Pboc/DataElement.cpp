#include "sdk/BusinessLib/Pboc/DataElement.h"

#include <algorithm>

#include "sdk/BusinessLib/Pboc/Numbers.h"

namespace vantelo::businesslib::pboc {

DataElement::DataElement(const ItemDescriptor& item) : item_(&item), room_(item.maxLength) {
    clear();
}

std::uint64_t DataElement::number() const {
    return EMVBytearrayToInt(value());
}

bool DataElement::equals(ByteView other) const {
    return std::ranges::equal(value(), other);
}

Bytes DataElement::fitted(std::size_t length) const {
    Bytes bytes(length, padding());
    const std::size_t count = std::min(length, room_.size());
    if (item_->format == Format::Numeric)
        std::ranges::copy(room().last(count), bytes.end() - count);
    else
        std::ranges::copy(room().first(count), bytes.begin());
    return bytes;
}

void DataElement::write(ByteView value) {
    const std::size_t count = std::min(value.size(), room_.size());
    std::copy_n(value.begin(), count, room_.begin());
    if (item_->isFixed()) return;
    length_ = count;
    std::fill(room_.begin() + count, room_.end(), padding());
}

void DataElement::set(ByteView value) {
    write(value);
    isPresent_ = true;
}

void DataElement::clear() {
    std::ranges::fill(room_, padding());
    length_ = item_->isFixed() ? room_.size() : 0;
    isPresent_ = false;
}

std::uint8_t DataElement::padding() const {
    return item_->format == Format::CompressedNumeric ? 0xFF : 0x00;
}

}  // namespace vantelo::businesslib::pboc
