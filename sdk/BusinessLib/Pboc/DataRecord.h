#pragma once

#include "sdk/BusinessLib/Pboc/DataElement.h"

namespace vantelo::businesslib::pboc {

// The elements that a table of descriptors names: the terminal's data, the card's, or one entry of a parameter table.
class DataRecord {
public:
    explicit DataRecord(std::span<const ItemDescriptor> table) : elements_(table.begin(), table.end()) {}

    // Null for a tag that the table lacks.
    DataElement* find(Tag tag);
    const DataElement* find(Tag tag) const;
    // For a tag of the table.
    DataElement& operator[](Tag tag);
    const DataElement& operator[](Tag tag) const;
    std::span<DataElement> elements() { return elements_; }

    bool has(Tag tag) const { return (*this)[tag].isPresent(); }
    bool meets(Requirement requirement) const;
    void clear();

    // The flat form: each element's room in table order, behind a length byte where the length varies.
    Bytes image() const;
    // Lays the bytes over the start of the flat form. False, with nothing changed, if they or a length are too long.
    bool overlay(ByteView bytes);

private:
    std::vector<DataElement> elements_;
};

extern const std::span<const ItemDescriptor> TERM_DATA_TABLE;
extern const std::span<const ItemDescriptor> ICC_DATA_TABLE;

// The index of TERM_DATA_TABLE's first item.
inline constexpr int kFirstTerminalItem = 100;

}  // namespace vantelo::businesslib::pboc
