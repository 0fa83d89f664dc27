#include "readers/zezov-transport/MappingBytes.h"

#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"
#include "readers/zezov-transport/TransportLog.h"

namespace vantelo::zezov {
namespace {

constexpr std::uint8_t kVersion = 0x10;
constexpr std::uint8_t kRequireAck = 0x10;
constexpr std::size_t kMostMaps = 5;

std::uint8_t bitOf(std::size_t field) {
    return 0x80 >> field % 8;
}

}  // namespace

std::optional<Bytes> buildMappingByteCommandFormat(const std::vector<Bytes>& values, bool isRequireAck) {
    Bytes maps(std::max<std::size_t>((values.size() + 7) / 8, 1)), data;
    if (maps.size() > kMostMaps) return std::nullopt;
    for (std::size_t field = 0; field < values.size(); ++field) {
        if (!values[field].empty()) maps[field / 8] |= bitOf(field);
        append(data, values[field]);
    }
    return concat(kVersion, maps.size() | (isRequireAck ? kRequireAck : 0), maps, data);
}

std::optional<MappedValues> decodeMappingByteCommandFormat(ByteView block,
                                                           const std::vector<MappedField>& dataKeyAndLengthArray) {
    if (block.size() < 2) return std::nullopt;
    ByteReader in(block);
    const std::uint8_t header = in.u8();
    const std::size_t mapCount = header & 0x0F;
    const ByteView maps = in.take(std::min(mapCount, kMostMaps));
    MappedValues result{.isRequireAck = header >= kRequireAck};
    // A field longer than the bytes left ends the decoding, since the fields after it would be read from its bytes.
    for (std::size_t field = 0; in.ok() && field < std::min(dataKeyAndLengthArray.size(), 8 * mapCount); ++field) {
        // Maps after the fifth are not sent and repeat it.
        if (!(maps[std::min(field / 8, kMostMaps - 1)] & bitOf(field))) continue;
        const auto& [name, length] = dataKeyAndLengthArray[field];
        const ByteView value = in.take(length == MappedField::kLengthByte ? in.u8() : length);
        if (in.ok())
            result.values[name] = hexText(value);
        else
            qCDebug(transportLog, "Error - %d%d invalid length", int(field / 8), int(7 - field % 8));
    }
    return result;
}

}  // namespace vantelo::zezov
