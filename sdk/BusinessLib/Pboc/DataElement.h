#pragma once

#include "platform/core/Bytes.h"
#include "sdk/BusinessLib/Pboc/Tags.h"

namespace vantelo::businesslib::pboc {

// How a value is coded, which decides how it is padded and cut.
enum class Format : std::uint8_t { Binary, Numeric, CompressedNumeric };

// When a card must supply an element.
enum Requirement : std::uint8_t { kAlways = 0x01, kForSda = 0x02, kForDda = 0x04 };

struct ItemDescriptor {
    static constexpr std::uint8_t kFixed = 0xFF;

    Tag tag;
    // Or kFixed: the value always has the maximum length.
    std::uint8_t minLength;
    std::uint8_t maxLength;
    Format format = Format::Binary;
    std::uint8_t requirements = 0;

    bool isFixed() const { return minLength == kFixed; }
    bool allows(std::size_t length) const {
        return length <= maxLength && length >= (isFixed() ? maxLength : minLength);
    }
};

// The value of one item. It keeps room for its maximum length, so it can be read whether present or not.
class DataElement {
public:
    explicit DataElement(const ItemDescriptor& item);

    const ItemDescriptor& item() const { return *item_; }
    bool isPresent() const { return isPresent_; }
    ByteView value() const { return ByteView(room_).first(length_); }
    ByteView room() const { return room_; }
    std::uint64_t number() const;
    bool equals(ByteView other) const;
    // EMV Book 3, 5.4: padded or cut for a data object list.
    Bytes fitted(std::size_t length) const;

    std::uint8_t& operator[](std::size_t index) { return room_.at(index); }
    std::uint8_t operator[](std::size_t index) const { return room_.at(index); }

    // Stores at most the maximum length, and leaves the presence as it is.
    void write(ByteView value);
    // Stores the value and marks it present.
    void set(ByteView value);
    void setPresent(bool isPresent) { isPresent_ = isPresent; }
    // Absent, and without a trace of its value.
    void clear();

private:
    std::uint8_t padding() const;

    const ItemDescriptor* item_;
    Bytes room_;
    std::size_t length_ = 0;
    bool isPresent_ = false;
};

}  // namespace vantelo::businesslib::pboc
