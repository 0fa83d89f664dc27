#include "readers/zezov-legacy/Format61.h"

#include "platform/core/ByteReader.h"
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/Conversions.h"

namespace vantelo::zezov::legacy {
namespace {

constexpr qsizetype kShortestFrameText = 10;
constexpr std::size_t kHeaderSize = 3;

struct Field {
    const char* key;
    std::size_t length;
    bool isText = false;
};

// Both layouts end alike.
constexpr Field kTrailer[] = {{"expiryDate", 4, true}, {"macData", 4}, {"macRandomNumber", 4}};

TextDict readFields(const QString& text, ByteReader& in, std::vector<Field> fields) {
    fields.insert(fields.end(), std::begin(kTrailer), std::end(kTrailer));
    TextDict values = {{"formatID", "61"}, {"finalMessage", text}};
    for (const Field& field : fields) {
        const ByteView value = in.take(std::min(field.length, in.remaining()));
        values[field.key] = field.isText ? latin1Text(value) : hexText(value);
    }
    return values;
}

}  // namespace

QString validateFormat61(const QString& text) {
    if (text.size() < kShortestFrameText || !text.startsWith("FF61")) return text;
    const Bytes frame = hexStringToBytes(text.mid(2));
    ByteReader in(frame);
    in.skip(1);
    const ByteView payload = in.take(in.u16());
    const std::uint8_t crc = in.u8();
    const bool isSound = in.ok() && isChecksumValid_Crc8(ByteView(frame).first(frame.size() - 1), crc);
    return isSound ? hexText(payload) : kInvalidFormat61;
}

std::optional<TextDict> decodeFID61_EMV(const QString& text) {
    const Bytes frame = hexStringToBytes(text);
    ByteReader in(frame);
    in.skip(kHeaderSize);
    const std::size_t cardData = in.u16(), cardRandom = in.u8(), panRandom = in.u8(), ksn = in.u8(), pan = in.u8();
    if (in.atEnd()) return std::nullopt;
    return readFields(text, in,
                      {{"encCardData", cardData},
                       {"encCardRandomNumber", cardRandom},
                       {"ksn", ksn},
                       {"encPan", pan},
                       {"encPanRandomNumber", panRandom},
                       {"panSequenceNumber", 3, true}});
}

std::optional<TextDict> decodeFID61_Track(const QString& text) {
    const Bytes frame = hexStringToBytes(text);
    ByteReader in(frame);
    in.skip(kHeaderSize);
    std::vector<Field> fields = {{"encTrack1", in.u8()},    {"encTrack2", in.u8()}, {"encTrack3", in.u8()},
                                 {"randomNumber", in.u8()}, {"ksn", in.u8()},       {"PAN", in.u8(), true}};
    if (!in.ok()) return std::nullopt;
    return readFields(text, in, std::move(fields));
}

}  // namespace vantelo::zezov::legacy
