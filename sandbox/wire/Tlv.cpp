/*
 * Writes and reads tag-length-value objects, one level at a time.
 */
#include "sandbox/wire/Tlv.h"

#include "platform/core/ByteReader.h"

namespace vantelo::sandbox {

Bytes tlv(std::uint32_t tag, ByteView value) {
    const std::size_t size = value.size();
    // 200 bytes give 81 C8, 300 give 82 01 2C.
    const Bytes length = size < 0x80    ? bigEndian(size, 1)
                         : size < 0x100 ? concat(0x81, size)
                                        : concat(0x82, bigEndian(size, 2));
    return concat(bigEndian(tag, tag > 0xFFFF ? 3 : tag > 0xFF ? 2 : 1), length, value);
}

std::optional<Tags> parseTags(ByteView bytes) {
    Tags tags;
    ByteReader in(bytes);
    while (!in.atEnd()) {
        std::uint32_t tag = in.u8();
        if (tag == 0) continue;
        // 9F has its low five bits set, so 02 is read too, giving 9F02; the clear top bit of 02
        // ends the tag.
        for (bool goesOn = (tag & 0x1F) == 0x1F; goesOn; goesOn = tag & 0x80) tag = tag << 8 | in.u8();
        const std::uint8_t length = in.u8();
        // A tag met twice keeps its later value.
        tags[tag] = in.bytes(length < 0x80 ? length : in.bigEndian(length & 0x7F));
    }
    return in.ok() ? std::optional(tags) : std::nullopt;
}

}  // namespace vantelo::sandbox
