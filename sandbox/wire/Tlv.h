#pragma once

#include <map>

#include "platform/core/Bytes.h"

// BER-TLV (EMV Book 3, annex B), written apart from the product's.
namespace vantelo::sandbox {

using Tags = std::map<std::uint32_t, Bytes>;

Bytes tlv(std::uint32_t tag, ByteView value);
// The objects of one level; nothing if one runs past the end. A zero byte between objects is padding.
std::optional<Tags> parseTags(ByteView bytes);

}  // namespace vantelo::sandbox
