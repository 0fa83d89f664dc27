#include "readers/zezov-transport/TrackData.h"

#include "platform/core/Configuration.h"
#include "readers/zezov-transport/CardFields.h"
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/Des.h"
#include "readers/zezov-transport/Tlv.h"
#include "readers/zezov-transport/TransportLog.h"

namespace vantelo::zezov {
namespace {

const auto kTransportKey = hexSetting("zezov/transportKey", 16);

constexpr char kUnknownFormat[] = "Card format is not support, please update API.";
constexpr std::size_t kHeaderOf60And65 = 7;

bool hasBit(std::uint8_t flags, int bit) {
    return flags >> bit & 1;
}

// Formats 0x02 and 0x54, which differ in the field of flag bit 3.
void readFlagged(CardFields& in, bool hasServiceCode) {
    in.skip(1);
    const std::uint8_t flags = in.u8();
    const auto flagged = [&](int bit, std::size_t size) { return in.hex(hasBit(flags, bit) ? size : 0); };
    in.set("maskedPAN", hasBit(flags, 7) ? in.maskedPan(3) : "");
    in.set("expiryDate", flagged(6, 2));
    in.setName(hasBit(flags, 5) ? in.name() : "");
    in.set("ksn", flagged(4, 10));
    if (hasServiceCode)
        in.set("serviceCode", flagged(3, 2).right(3));
    else
        in.set("timeStamp", flagged(3, 8));
    in.set("encTrack1", flagged(2, 64));
    in.set("encTrack2", flagged(1, 24));
    in.set("encTrack3", flagged(0, 56));
}

void readPartialTrackHead(CardFields& in, std::size_t leadingPanBytes) {
    in.set("maskedPAN", in.maskedPan(leadingPanBytes));
    in.set("expiryDate", in.hex(2));
    const QString partialTrack = in.name();
    in.set("partialTrack", partialTrack);
    in.setName(nameInPartialTrack(partialTrack));
    in.set("ksn", in.hex(10));
}

void readHexTrackLengths(CardFields& in) {
    in.setTrackLength(1, in.hex(1));
    in.setTrackLength(2, in.hex(1));
    in.setTrackLength(3, "0");
}

void read16(CardFields& in) {
    // This one format reports its id in decimal.
    in.set("formatID", "22");
    readPartialTrackHead(in, 2);
    in.set("encTracks", in.hex(40 + 24));
}

void read1C(CardFields& in) {
    in.skip(2);
    in.set("maskedPAN", in.maskedPan(3));
    in.set("expiryDate", in.hex(2));
    in.setName(in.name());
    in.set("ksn", in.hex(10));
    in.skip(2);
    readHexTrackLengths(in);
    in.skip(18);
    in.set("encTracks", "");
}

void read36(CardFields& in) {
    readPartialTrackHead(in, 3);
    readHexTrackLengths(in);
    in.set("encTracks", in.hex(120));
}

void read46(CardFields& in) {
    // The tracks are hexadecimal digits sent as characters.
    const auto track = [&](std::size_t size, int length, int extraDigits) {
        return length == 0 ? in.hex(size) : in.cut(latin1Text(in.take(size)), (length + 1) / 2 * 2 + extraDigits);
    };
    in.set("maskedPAN", in.countedPan());
    in.set("expiryDate", in.hex(2));
    in.set("ksn", in.hex(10));
    const int track2Length = in.u8(), track3Length = in.u8();
    in.set("track1Length", "0");
    in.set("track2Length", QString::number(track2Length));
    in.set("track3Length", QString::number(track3Length));
    in.set("encTrack2", track(40, track2Length, 2));
    in.set("encTrack3", track(108, track3Length, 4));
    in.set("randomNumber", in.hex(8));
    in.set("serviceCode", in.hex(2).left(3));
    in.setName("");
}

void read55(CardFields& in) {
    in.setUnlessEmpty("PAN", in.countedPan());
    in.set("expiryDate", in.hex(2));
    in.set("encWorkingKey", in.hex(16));
    in.set("ksn", in.hex(16));
    in.setAbsentTrack(1);
    in.readTrackLength(2);
    in.readTrackLength(3);
    in.set("encTrack2", in.hex(40));
    in.set("encTrack3", in.hex(104));
    in.set("serviceCode", in.hex(2).left(3));
}

void read64(CardFields& in) {
    constexpr std::size_t kLongestWithoutPan = 127;
    const int digitCount = in.peek().value_or(0);
    in.set("maskedPAN", in.maskedPan(3));
    in.set("expiryDate", in.hex(2));
    in.set("randomNumber", in.hex(8));
    in.set("psamNo", in.hex(8));
    in.set("terminalNo", in.hex(4));
    in.set("iccNo", in.hex(4));
    in.setAbsentTrack(1);
    const int track2Length = in.readTrackLength(2), track3Length = in.readTrackLength(3);
    in.readTrack(2, track2Length, 24);
    in.readTrack(3, track3Length, 56);
    in.set("serviceCode", in.hex(2).left(3));
    in.set("PAN", in.packet().size() > kLongestWithoutPan ? in.cut(in.hex(10), digitCount) : "");
}

void read61(CardFields& in, int clientCode) {
    constexpr std::size_t kSwiperBlockSize = 143;
    const std::size_t length = in.u8();
    const QString block = in.cut(in.hex(clientCode == kSwiperClient ? kSwiperBlockSize : length), 2 * length);
    const std::uint8_t crc = in.u8();
    if (!in.ok()) return;
    if (!isChecksumValid_Crc8(in.packet().first(2 + length), crc)) return in.failCrc("DecodeCardFormatLog_CrcErr");

    for (const char* key : {"expiryDate", "maskedPAN", "ksn", "encTracks"}) in.set(key, "");
    in.setName("");
    for (const int track : {1, 2, 3}) in.setTrackLength(track, "0");
    if (block.isEmpty()) return;
    if (clientCode == kSwiperClient || clientCode == kIntegratedClient) return in.set("finalMessage", block);

    const TextDict values = decodeTlv(block);
    if (values.contains("finalMessage")) in.set("finalMessage", values["finalMessage"]);
    in.set("maskedPAN", hexStringToAscii(values["maskedPAN"]));
    in.set("serviceCode", values.contains("maskedPAN") ? values.value("serviceCode", "") : "");
}

// The deciphered block, its own CRC-8 included; nothing if that is wrong.
std::optional<Bytes> openBlock(ByteView enciphered) {
    Bytes block = decipherWithTransportKey(enciphered);
    return endsWithCrc8(block) ? std::optional(std::move(block)) : std::nullopt;
}

// Where the first flag byte of format 0x60 says that the KSN's length is.
std::size_t ksnLengthPosition(std::uint8_t flags) {
    return 2 * hasBit(flags, 7) + 6 * hasBit(flags, 6) + 2 * hasBit(flags, 5) + 26 * hasBit(flags, 4) +
           2 * hasBit(flags, 3);
}

void readBlockOf60(CardFields& in, std::uint8_t flags, std::uint8_t moreFlags) {
    const auto readTrack = [&](int track, bool isPresent, std::size_t size) {
        isPresent ? in.readTrack(track, in.readTrackLength(track), size) : in.setAbsentTrack(track);
    };
    const std::size_t track2Size = (in.u8() & 0xE0) == 0xA0 ? 48 : 40;
    const char* encoding = hasBit(in.u8(), 4) ? "BCD" : "ASCII";
    in.set("trackEncoding", hasBit(flags, 0) ? encoding : "");

    QString maskedPan = hasBit(flags, 6) ? in.maskedPan(3) : "";
    if (maskedPan.mid(4, 2) == u"FF") maskedPan.replace(4, 2, "XX");
    in.set("maskedPAN", maskedPan);
    in.set("expiryDate", in.hex(hasBit(flags, 5) ? 2 : 0));
    in.setName(hasBit(flags, 4) ? in.name() : "");
    in.set("serviceCode", in.hex(hasBit(flags, 3) ? 2 : 0));
    in.skip(1);
    const int ksnDigits = hasBit(flags, 2) && in.ok() ? in.packet()[ksnLengthPosition(flags)] : 0;
    in.set("ksn", in.hex((ksnDigits + 1) / 2).left(ksnDigits));

    readTrack(1, hasBit(flags, 1), 80);
    readTrack(2, hasBit(flags, 0), track2Size);
    readTrack(3, hasBit(moreFlags, 7), 112);
    if (hasBit(moreFlags, 6)) in.setUnlessEmpty("PAN", in.countedPan());
    if (hasBit(moreFlags, 5)) in.set("FSAN", in.maskedPan(3));
    if (hasBit(moreFlags, 4)) in.set("SSAN", in.maskedPan(3));
    if (hasBit(moreFlags, 3)) {
        in.setUnlessEmpty("randomNumber", in.hex(in.u8()));
        in.skip(1);
    }
}

void read60(CardFields& in) {
    const int productType = in.u8();
    in.skip(1);
    const std::size_t checkedSize = kHeaderOf60And65 + in.u16() + 1;
    const std::uint8_t flags = in.u8(), moreFlags = in.u8();
    const ByteView rest = in.rest();
    if (rest.empty() || (productType == 0 && checkedSize > in.packet().size())) return in.fail();
    if (productType == 0 && !endsWithCrc8(in.packet().first(checkedSize)))
        return in.failCrc("DecodeCardFormatLog_60_Err2");
    const std::optional<Bytes> block = openBlock(rest.first(rest.size() - 1));
    if (!block) return in.failCrc("DecodeCardFormatLog_60_CrcErr1");

    in.set("productType", productType <= 2 ? QString::number(productType) : "");
    in.continueIn(*block);
    readBlockOf60(in, flags, moreFlags);
}

void readElementOf65(CardFields& in, int tag, const QString& value) {
    static const QMap<int, const char*> kPlainTags = {{3, "FSAN"},      {4, "SSAN"},      {7, "serviceCode"},
                                                      {8, "ksn"},       {9, "encTrack1"}, {10, "encTrack2"},
                                                      {11, "encTrack3"}};
    enum { kMaskedPan = 1, kPan = 2, kExpiry = 5, kName = 6 };
    const int digitCount = hexStringToInt(value.left(2));
    const QString digits = value.mid(2);
    if (kPlainTags.contains(tag)) in.set(kPlainTags[tag], value);
    if (tag == kMaskedPan && !value.isEmpty())
        in.set("maskedPAN", digits.size() < 10 ? digits : maskPan(digits.left(6), digitCount, digits.mid(6, 4)));
    if (tag == kPan && !value.isEmpty()) in.set("PAN", in.cut(digits, digitCount));
    if (tag == kExpiry) in.set("expiryDate", in.cut(digits, 2) + value.left(2));
    if (tag == kName) in.setName(value);
}

void read65(CardFields& in) {
    in.skip(4);
    const ByteView enciphered = in.take(in.u16());
    in.skip(1);
    if (!in.ok()) return;
    if (!endsWithCrc8(in.packet().first(kHeaderOf60And65 + enciphered.size() + 1)))
        return in.failCrc("DecodeCardFormatLog_65_Err2");
    const std::optional<Bytes> block = openBlock(enciphered);
    if (!block) return in.failCrc("DecodeCardFormatLog_65_CrcErr1");
    const QMap<int, QString> elements = decodeCardDataTlv(ByteView(*block).first(block->size() - 1));
    for (const auto& [tag, value] : elements.asKeyValueRange()) readElementOf65(in, tag, value);
}

}  // namespace

TextDict decodeTrackDataPacketFormat(ByteView packet, int clientCode) {
    CardFields in(packet);
    in.set("formatID", in.hex(1));
    // clang-format off
    if (in.ok()) switch (packet.front()) {
        case 0x02: readFlagged(in, false); break;
        case 0x16: read16(in); break;
        case 0x1C: read1C(in); break;
        case 0x36: read36(in); break;
        case 0x46: read46(in); break;
        case 0x54: readFlagged(in, true); break;
        case 0x55: read55(in); break;
        case 0x60: read60(in); break;
        case 0x61: read61(in, clientCode); break;
        case 0x64: read64(in); break;
        default:
            qCWarning(transportLog, kUnknownFormat);
            return {{"Error", kUnknownFormat}};
    }
    // clang-format on
    return in.result("CardDataLengthNotMatch 2");
}

TextDict decodeTrackDataPacketFormat_TlvFormat(ByteView packet) {
    CardFields in(packet);
    in.set("formatID", in.hex(1));
    if (in.ok() && packet.front() == 0x65) read65(in);
    return in.result("CardDataLengthNotMatch 1");
}

QMap<int, QString> decodeCardDataTlv(ByteView bytes) {
    QMap<int, QString> elements;
    ByteReader in(bytes);
    while (in.remaining() >= 2) {
        const int tag = in.u8();
        const ByteView value = in.take(in.u8());
        if (in.ok()) elements[tag] = hexText(value);
    }
    if (!in.ok()) qCDebug(transportLog, "GALog_65_1");
    return elements;
}

Bytes decipherWithTransportKey(ByteView data) {
    return GA_TripleDES_SC::decrypt_CBC(data, kTransportKey());
}

Bytes encipherWithTransportKey(ByteView data) {
    return GA_TripleDES_SC::encrypt_CBC(data, kTransportKey());
}

}  // namespace vantelo::zezov
