#pragma once

#include "platform/core/ByteReader.h"

// BER-TLV (EMV Book 3, annex B).
namespace vantelo::businesslib {

// One data object, as views into the bytes that it was read from.
struct Tlv {
    std::uint32_t tag = 0;
    ByteView value;
    ByteView whole;
};

// A malformed or cut-off field fails the reader.
std::uint32_t readTag(ByteReader& in);
std::size_t readLength(ByteReader& in);

// The objects of one level, up to the first that is malformed. Zero bytes between objects are padding.
struct TlvWalk {
    std::vector<Tlv> objects;
    bool isComplete = true;

    // The first object with the tag, or null.
    const Tlv* find(std::uint32_t tag) const;
};
TlvWalk walkTlvs(ByteView bytes);

Bytes encodeTag(std::uint32_t tag);
Bytes encodeTlv(std::uint32_t tag, ByteView value);

}  // namespace vantelo::businesslib
