#include "sdk/BusinessLib/Pboc/ParameterTable.h"

#include <algorithm>

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::uint8_t kFixed = ItemDescriptor::kFixed;

constexpr ItemDescriptor kAidItems[] = {
    {tag::kTerminalAid, 5, 16},
    {tag::kSelectionIndicator, kFixed, 1},
    {tag::kTerminalVersion, kFixed, 2},
    {tag::kTacDefault, kFixed, 5},
    {tag::kTacOnline, kFixed, 5},
    {tag::kTacDenial, kFixed, 5},
    {tag::kFloorLimit, kFixed, 4},
    {tag::kThreshold, kFixed, 4},
    {tag::kMaximumTarget, kFixed, 1},
    {tag::kTarget, kFixed, 1},
    {tag::kDefaultDdol, 0, 128},
    {tag::kOnlinePin, kFixed, 1},
    {tag::kCashLimit, kFixed, 6, Format::Numeric},
    {slot::at(0), kFixed, 19},  // The acquirer's own values, which no step reads.
};

constexpr ItemDescriptor kCaKeyItems[] = {
    {cakey::kRid, kFixed, 5},  {cakey::kIndex, kFixed, 1}, {slot::at(0), kFixed, 2},
    {cakey::kModulus, 0, 248}, {cakey::kExponent, 0, 3},   {slot::at(1), kFixed, 25},
};

bool holds(const DataRecord& entry, ByteView name, std::size_t offset) {
    const Bytes image = entry.image();
    return !name.empty() && startsWith(ByteView(image).subspan(offset), name);
}

}  // namespace

constinit const std::span<const ItemDescriptor> TERM_AID_TABLE = kAidItems;
constinit const std::span<const ItemDescriptor> kCaKeyLayout = kCaKeyItems;

std::vector<const DataRecord*> ParameterTable::used() const {
    std::vector<const DataRecord*> entries;
    for (const DataRecord& entry : entries_)
        if (isUsed(entry)) entries.push_back(&entry);
    return entries;
}

bool ParameterTable::apply(TableOperation operation, ByteView name, std::size_t nameOffset, ByteView image) {
    const auto entry = std::ranges::find_if(entries_, [&](const DataRecord& each) {
        return operation == TableOperation::Add ? !isUsed(each) : isUsed(each) && holds(each, name, nameOffset);
    });
    switch (operation) {
        case TableOperation::Update:
        case TableOperation::Add:
            return entry != entries_.end() && store(*entry, image);
        case TableOperation::Delete:
            if (entry != entries_.end()) entry->clear();
            return entry != entries_.end();
        case TableOperation::Clear:
            for (DataRecord& each : entries_) each.clear();
            return true;
    }
    return false;
}

bool ParameterTable::store(DataRecord& entry, ByteView image) const {
    DataRecord changed = entry;
    if (!changed.overlay(image) || !isUsed(changed)) return false;
    entry = changed;
    return true;
}

}  // namespace vantelo::businesslib::pboc
