#include "sdk/BusinessLib/OrvekServer/libcomm/Tlv.h"

#include <algorithm>
#include <bit>

namespace vantelo::businesslib {
namespace {

constexpr std::uint8_t kLongTag = 0x1F;
constexpr std::uint8_t kMore = 0x80;
constexpr std::size_t kMaxLengthBytes = 2;

Bytes shortestBigEndian(std::uint32_t value) {
    return bigEndian(value, (std::bit_width(value | 1) + 7) / 8);
}

}  // namespace

std::uint32_t readTag(ByteReader& in) {
    std::uint32_t tag = in.u8();
    for (bool hasMore = (tag & kLongTag) == kLongTag; hasMore; hasMore = tag & kMore) {
        if (tag >> 24) in.fail();
        tag = tag << 8 | in.u8();
    }
    return tag;
}

std::size_t readLength(ByteReader& in) {
    const std::uint8_t first = in.u8();
    if (first < kMore) return first;
    const std::size_t width = first - kMore;
    if (width == 0 || width > kMaxLengthBytes) in.fail();
    return in.bigEndian(width);
}

const Tlv* TlvWalk::find(std::uint32_t tag) const {
    const auto found = std::ranges::find(objects, tag, &Tlv::tag);
    return found == objects.end() ? nullptr : &*found;
}

TlvWalk walkTlvs(ByteView bytes) {
    TlvWalk walk;
    ByteReader in(bytes);
    while (!in.atEnd()) {
        const std::size_t start = in.position();
        const std::uint32_t tag = readTag(in);
        if (tag == 0) continue;
        const ByteView value = in.take(readLength(in));
        if (in.ok()) walk.objects.push_back({tag, value, bytes.subspan(start, in.position() - start)});
    }
    walk.isComplete = in.ok();
    return walk;
}

Bytes encodeTag(std::uint32_t tag) {
    return shortestBigEndian(tag);
}

Bytes encodeTlv(std::uint32_t tag, ByteView value) {
    const Bytes length = shortestBigEndian(value.size());
    if (value.size() < kMore) return concat(encodeTag(tag), length, value);
    return concat(encodeTag(tag), std::uint8_t(kMore | length.size()), length, value);
}

}  // namespace vantelo::businesslib
