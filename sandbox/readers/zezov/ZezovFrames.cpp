/*
 * Builds and parses both kinds of frame and computes their check values. Parsing reads the fields
 * first and then lets endsAfterCrc decide, so a frame that is cut short, has bytes left over or
 * fails its CRC gives nothing.
 */
#include "sandbox/readers/zezov/ZezovFrames.h"

#include "platform/core/ByteReader.h"

namespace vantelo::sandbox {
namespace {

// Bit by bit, most significant first, in a register of the given width.
unsigned divide(ByteView bytes, int width, unsigned polynomial, unsigned value) {
    for (const std::uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            // The register's top bit and the next data bit decide together whether the polynomial
            // is applied. For CRC-8 the byte 01 gives 07, and 01 07 gives 0.
            const bool carries = (value >> (width - 1) ^ byte >> bit) & 1;
            value = (value << 1 ^ (carries ? polynomial : 0)) & ((1U << width) - 1);
        }
    }
    return value;
}

// A frame with its own CRC at the end leaves no remainder.
bool endsAfterCrc(ByteReader& in, ByteView frame) {
    in.skip(1);
    return in.ok() && in.atEnd() && zezovCrc8(frame) == 0;
}

}  // namespace

std::uint8_t zezovCrc8(ByteView bytes) {
    return divide(bytes, 8, 0x07, 0);
}

Bytes withZezovCrc8(ByteView bytes) {
    return concat(bytes, zezovCrc8(bytes));
}

Bytes withZezovCheckByte(ByteView bytes) {
    // Two remainders from different starting values are added, and the two bytes of the sum are
    // folded into one. Without any data that is 1234 + 5678 = 68AC, and 68 xor AC = C4.
    return concat(bytes, xorOf(bigEndian(divide(bytes, 16, 0x1021, 0x1234) + divide(bytes, 16, 0x1021, 0x5678), 2)));
}

std::optional<ZezovChannelFrame> ZezovChannelFrame::fromHost(ByteView bytes) {
    ByteReader in(bytes);
    if (in.u8() != 0x10) return std::nullopt;
    const std::uint8_t header = in.u8(), blocks = in.u8();
    Bytes payload = in.bytes(in.u16());
    if (!endsAfterCrc(in, bytes)) return std::nullopt;
    // A block byte of 21 means block 1 of a message whose last block is 2.
    return ZezovChannelFrame{header, blocks >> 4, blocks & 0x0F, std::move(payload)};
}

Bytes ZezovChannelFrame::toHost() const {
    // Each number has four bits, so both must stay within 0 to 15.
    return withZezovCrc8(concat(header, lastBlock << 4 | block, bigEndian(payload.size(), 2), payload));
}

std::optional<ZezovCommandFrame> ZezovCommandFrame::fromHost(ByteView bytes) {
    ByteReader in(bytes);
    ZezovCommandFrame frame{.id = in.u8()};
    if (frame.id == kAcknowledgement) {
        // All but the final CRC byte is data, since no length is given.
        frame.data = in.bytes(in.remaining() - 1);
    } else {
        frame.sequence = in.u8();
        frame.data = in.bytes(in.u16());
    }
    return endsAfterCrc(in, bytes) ? std::optional(frame) : std::nullopt;
}

Bytes ZezovCommandFrame::toHost() const {
    return withZezovCrc8(id == kAcknowledgement ? concat(id, data)
                                                : concat(id, sequence, bigEndian(data.size(), 2), data));
}

}  // namespace vantelo::sandbox
