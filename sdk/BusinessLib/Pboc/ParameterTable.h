#pragma once

#include "sdk/BusinessLib/Pboc/DataRecord.h"

namespace vantelo::businesslib::pboc {

enum class TableOperation { Update = 1, Add, Delete, Clear };

// The three entries of the AID list or of the CA key table. An entry is free while its key element is empty.
class ParameterTable {
public:
    ParameterTable(std::span<const ItemDescriptor> layout, Tag key)
        : entries_(kEntries, DataRecord(layout)), key_(key) {}

    // Every used entry is consulted, not a count kept beside the table, which adding and updating would leave behind.
    std::vector<const DataRecord*> used() const;

    // Updating and deleting take the first used entry whose flat form holds the name at the offset. Updating and
    // adding lay the image over the entry's start. False when there is no such entry or the image does not fit.
    bool apply(TableOperation operation, ByteView name, std::size_t nameOffset, ByteView image);

private:
    static constexpr std::size_t kEntries = 3;

    bool isUsed(const DataRecord& entry) const { return !entry[key_].value().empty(); }
    bool store(DataRecord& entry, ByteView image) const;

    std::vector<DataRecord> entries_;
    Tag key_;
};

// The layout of an application's 200-byte entry, by download tags.
extern const std::span<const ItemDescriptor> TERM_AID_TABLE;

// The layout of a CA public key's 286-byte entry.
extern const std::span<const ItemDescriptor> kCaKeyLayout;
namespace cakey {
inline constexpr Tag kRid = 0x9F06, kIndex = 0x9F22, kModulus = 0xDF02, kExponent = 0xDF04;
}

}  // namespace vantelo::businesslib::pboc
