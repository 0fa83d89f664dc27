#pragma once

#include <cstdint>
#include <span>

// Which chip tags are wanted, how long they may be, and where they go.
namespace vantelo::businesslib {

struct TagLengthRange {
    std::uint16_t tag;
    std::uint8_t min, max;
};

struct PbocGroup {
    std::uint32_t command, customer;
    std::span<const std::uint16_t> requestTags, feedbackTags;
};

// Null when the table has no such row.
const TagLengthRange* GetTagLenRange(std::uint32_t tag);
const PbocGroup* findPbocGroup(std::uint32_t command, std::uint32_t customer);

// Whether the tag belongs in field 55 of an ISO 8583 message.
bool IsField55Tag(std::uint32_t tag);

}  // namespace vantelo::businesslib
