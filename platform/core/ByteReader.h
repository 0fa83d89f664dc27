/*
 * Reads numbers, text and raw bytes in sequence from a view that it does not own. Every consuming
 * read goes through take, which alone checks the bounds and moves the position forward.
 */
#pragma once

#include "platform/core/Bytes.h"

namespace vantelo {

// A bounded cursor over outside bytes. A read past the end gives zero or nothing and turns ok() false for good,
// so a parser reads all its fields and asks once.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : bytes_(bytes) {}
    // A temporary would be gone before the first read and leave the view dangling, so it is turned
    // away at compile time.
    explicit ByteReader(Bytes&&) = delete;

    bool ok() const { return ok_; }
    bool atEnd() const { return remaining() == 0; }
    std::size_t position() const { return position_; }
    // Cannot wrap below zero, since position_ never passes the size.
    std::size_t remaining() const { return bytes_.size() - position_; }
    std::optional<std::uint8_t> peek() const { return atEnd() ? std::nullopt : std::optional(bytes_[position_]); }

    ByteView take(std::size_t count) {
        // Comparing with what remains, rather than adding count to the position, keeps a huge
        // count from overflowing.
        if (count > remaining()) {
            fail();
            return {};
        }
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }
    ByteView rest() { return take(remaining()); }
    void skip(std::size_t count) { take(count); }
    void fail() {
        ok_ = false;
        // Moving to the end makes later reads fail too and ends loops that run until atEnd().
        position_ = bytes_.size();
    }

    Bytes bytes(std::size_t count) { return toBytes(take(count)); }
    std::string text(std::size_t count) { return std::string(asText(take(count))); }
    std::string hex(std::size_t count, HexCase letters = HexCase::Upper) { return toHex(take(count), letters); }

    // A width above 8 keeps only the last eight bytes, as the earlier ones are shifted out.
    std::uint64_t bigEndian(std::size_t width) {
        std::uint64_t value = 0;
        for (const std::uint8_t byte : take(width)) value = value << 8 | byte;
        return value;
    }
    std::uint8_t u8() { return bigEndian(1); }
    std::uint16_t u16() { return bigEndian(2); }
    std::uint32_t u32() { return bigEndian(4); }
    std::uint16_t u16LowFirst() {
        const std::uint16_t value = u16();
        // The bytes 34 12 are read as 0x3412 and returned as 0x1234; the bits shifted above 16
        // fall away in the return type.
        return value >> 8 | value << 8;
    }

private:
    ByteView bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

}  // namespace vantelo
