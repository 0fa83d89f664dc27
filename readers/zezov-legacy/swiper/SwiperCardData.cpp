#include "readers/zezov-legacy/swiper/SwiperCardData.h"

#include "readers/zezov-legacy/swiper/SwiperLog.h"
#include "readers/zezov-legacy/swiper/ZAdirud_FormatProtocol.h"
#include "readers/zezov-transport/CardFields.h"
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/TrackData.h"

namespace vantelo::zezov {
namespace {

using enum FormatPart;
using Result = std::variant<SwiperCardData, SwipeDecodeError>;

constexpr int kUnreadableTrack = 255;

bool isMissing(int trackLength) {
    return trackLength == 0 || trackLength == kUnreadableTrack;
}

SwipeDecodeError malformed(const QString& logText) {
    qCDebug(swiperLog).noquote() << logText;
    return SwipeDecodeError::Communication;
}

// The parts of one packet, and the texts that its format makes of them.
class Packet {
public:
    Packet(ByteReader& in, std::uint8_t formatID, const ZAdirudSettings& settings)
        : id_(formatID), settings_(settings) {
        for (const auto& [part, length] : ZAdirud_FormatProtocol::GetArrFormatIdComponentDescAndLength(formatID))
            parts_[part] = in.take(length);
    }

    bool has(FormatPart part) const { return parts_.contains(part); }
    int number(FormatPart part) const { return has(part) ? parts_[part].front() : 0; }
    QVariantMap values(bool isPadSwipe) const;

private:
    bool isOneOf(std::initializer_list<int> ids) const { return std::ranges::count(ids, id_) != 0; }
    QString upper(FormatPart part) const { return hexText(parts_[part]); }
    QString lower(FormatPart part) const { return hexText(parts_[part], HexCase::Lower); }
    QString characters(FormatPart part) const { return latin1Text(parts_[part]); }

    QString maskedPan() const;
    QString expiryDate() const;
    QString cardHolderName() const;
    QString encTracks() const;
    QString separateTrack(FormatPart part, FormatPart lengthPart) const;
    void addCard(QVariantMap& values) const;
    void addTracksAndKeys(QVariantMap& values) const;

    const int id_;
    const ZAdirudSettings& settings_;
    QMap<FormatPart, ByteView> parts_;
};

QString Packet::maskedPan() const {
    const int digitCount = number(LengthOfPan);
    if (digitCount == 0) return "";
    if (has(PAN)) return digitCount <= upper(PAN).size() ? upper(PAN).left(digitCount) : "";
    return maskPan(upper(First6DigitOfPan) + upper(First4DigitOfPan), digitCount, upper(Last4DigitOfPan));
}

QString Packet::expiryDate() const {
    const QString yearAndMonth = upper(ExpiryDate_YYMM);
    return yearAndMonth == u"0000" ? "" : yearAndMonth.right(2) + yearAndMonth.left(2);
}

// A field whose "^" leaves no name before it stands whole, one that starts with the "^" too: the card is still read.
QString nameBeforeCaret(const QString& field) {
    const qsizetype caret = field.indexOf(u'^');
    if (caret <= 1) return field;
    // The character before the "^" is dropped only where it is a space: "SMITH/JOHN^" keeps SMITH/JOHN.
    return field.left(field[caret - 1] == u' ' ? caret - 1 : caret);
}

QString Packet::cardHolderName() const {
    if (!has(PartialTrack)) return nameBeforeCaret(characters(BytesAfterFirstCaretSymbol));
    const QString field = characters(PartialTrack), name = field.section(u'^', 0, 0);
    return name.isEmpty() ? field : name;
}

QString Packet::encTracks() const {
    const int t2 = number(Track2Length), t3 = number(Track3Length);
    if (id_ != 0x51 && number(Track1Length) == 0 && t2 == 0 && t3 == 0) return "";
    // These formats fill only part of the field: whole cipher blocks of packed digits.
    int digits = 0;
    if (id_ == 0x39 && settings_.isClientVariant3) digits = 160;
    if (id_ == 0x41) digits = 2 * (((t2 + 1) / 2 + (t3 + 1) / 2 + 11) / 8 * 8);
    if (id_ == 0x43) digits = 2 * (((t2 + t3 + 1) / 2 + 7) / 8 * 8);
    return digits == 0 ? lower(EncTrack) : lower(EncTrack).left(digits);
}

QString Packet::separateTrack(FormatPart part, FormatPart lengthPart) const {
    const int length = number(lengthPart);
    if (id_ == 0x46) return characters(part).left((length + (part == EncTrack2 ? 3 : 5)) / 2 * 2);
    if (isMissing(length)) return "";
    return id_ == 0x64 ? lower(part) : lower(part).left(2 * (length + 7) / 16 * 16);
}

void Packet::addCard(QVariantMap& values) const {
    values["track1Length"] = number(Track1Length);
    values["track2Length"] = number(Track2Length);
    values["track3Length"] = number(Track3Length);
    values["maskedPAN"] = maskedPan();
    values["expiryDate"] = expiryDate();
    if (!isOneOf({0x46, 0x50, 0x64})) values["cardHolderName"] = cardHolderName();
    if (has(PartialTrack)) values["partialTrack"] = characters(PartialTrack);
}

void Packet::addTracksAndKeys(QVariantMap& values) const {
    if (has(EncTrack)) {
        values["encTracks"] = encTracks();
    } else {
        values["encTrack2"] = separateTrack(EncTrack2, Track2Length);
        values["encTrack3"] = separateTrack(EncTrack3, Track3Length);
    }
    const bool hasShortKsn = id_ == 0x41 || (id_ == 0x39 && settings_.isClientVariant3);
    if (has(KSN)) values["ksn"] = hasShortKsn ? lower(KSN).left(16) : lower(KSN);
    if (isOneOf({0x39, 0x46, 0x50, 0x64}))
        values["randomNumber"] = settings_.isClientVariant3 ? upper(RandomNumber) : lower(RandomNumber);
    if (has(EncryptedWorkingKey)) values["encWorkingKey"] = upper(EncryptedWorkingKey);
    constexpr std::pair<FormatPart, const char*> kPlainParts[] = {
        {MAC, "mac"}, {PSAM, "psamNo"}, {TerminalNo, "terminalNo"}, {IccNo, "iccNo"}};
    for (const auto& [part, key] : kPlainParts)
        if (has(part)) values[key] = lower(part);
}

QVariantMap Packet::values(bool isPadSwipe) const {
    QVariantMap values{{"formatID", upper(FormatID)}};
    if (isPadSwipe || has(PinEntryFlag)) values["epb"] = values["ksnForEPB"] = QString("");
    if (has(TrackData)) {
        values["encTracks"] = upper(TrackData);
    } else {
        addCard(values);
        addTracksAndKeys(values);
    }
    return values;
}

// A reader that has read nothing still sends a packet, with zeros between its id and its last three bytes.
bool isBlank(ByteView packet) {
    if (packet.size() < 5) return false;
    return std::ranges::all_of(packet.subspan(1, packet.size() - 4), [](std::uint8_t byte) { return byte == 0; });
}

Result decodeByLayout(ByteView bytes, const ZAdirudSettings& settings, bool isPadSwipe) {
    if (isBlank(bytes)) return SwipeDecodeError::SwipeFailed;
    ByteReader in(bytes);
    const Packet packet(in, bytes.front(), settings);
    if (!packet.has(FormatID)) return malformed("ZAdirudLog_COM_7");
    if (!in.ok()) return malformed("ZAdirudLog_COM_6");
    if (!endsWithCrc8(bytes.first(in.position()))) return SwipeDecodeError::Crc;
    if (settings.isEnableTrackLengthDecodeError) {
        const int track3Length = packet.number(Track3Length);
        if (isMissing(packet.number(Track2Length))) return SwipeDecodeError::Track2Length;
        if (track3Length == kUnreadableTrack || (track3Length == 0 && !settings.isClientVariant2))
            return SwipeDecodeError::Track3Length;
    }
    return SwiperCardData{.values = packet.values(isPadSwipe),
                          .allowsPinEntry = !packet.has(PinEntryFlag) || packet.number(PinEntryFlag) == 1};
}

Result decodeMessageOf61(const QString& finalMessage) {
    constexpr int kKsnDigits = 36;
    const Bytes message = hexStringToBytes(finalMessage);
    ByteReader in(message);
    in.skip(3);
    const int t1 = in.u8(), t2 = in.u8(), t3 = in.u8(), randomLength = in.u8(), ksnLength = in.u8(),
              panLength = in.u8();
    const auto field = [&](std::size_t length) { return in.take(std::min(length, in.remaining())); };
    const QString encTracks = hexText(field(t1 + t2 + t3));
    const QString randomNumber = hexText(field(randomLength));
    const QString ksn = hexText(field(ksnLength));
    if (ksn.size() < kKsnDigits) return malformed("ErrorType_CommError - FormatID 61 length error.");

    QVariantMap values{{"formatID", "61"},
                       {"track1Length", t1},
                       {"track2Length", t2},
                       {"track3Length", t3},
                       {"encTracks", encTracks},
                       {"randomNumber", randomNumber},
                       {"ksn", ksn.left(kKsnDigits)},
                       {"finalMessage", finalMessage}};
    values["maskedPAN"] = latin1Text(field(panLength)).toUpper();
    values["expiryDate"] = latin1Text(field(4)).toUpper();
    values["mac"] = hexText(field(8));
    return SwiperCardData{.values = values, .hasLayout = false};
}

Result decodeByTransport(ByteView packet) {
    TextDict texts = packet.front() == 0x65 ? decodeTrackDataPacketFormat_TlvFormat(packet)
                                            : decodeTrackDataPacketFormat(packet, kSwiperClient);
    if (texts.value("Error") == u"CRCError") return SwipeDecodeError::Crc;
    if (texts.contains("Error")) return malformed("ErrorType_CommError - " + texts["Error"]);
    if (packet.front() == 0x61) return decodeMessageOf61(texts.value("finalMessage"));

    for (const char* key : {"cardholderName", "track1length", "track2length", "track3length"}) texts.remove(key);
    if (const QString code = texts.take("serviceCode"); !code.isEmpty())
        texts["serviceCode"] = code.size() == 4 ? code.left(3) : code;
    SwiperCardData card{.hasLayout = false};
    for (const auto& [key, text] : texts.asKeyValueRange()) card.values[key] = text;
    return card;
}

}  // namespace

Result decodeSwiperCardData(ByteView packet, const ZAdirudSettings& settings, bool isPadSwipe) {
    if (packet.empty()) return malformed("ZAdirudLog_COM_7");
    const bool isForTransport = packet.front() == 0x60 || packet.front() == 0x61 || packet.front() == 0x65;
    return isForTransport ? decodeByTransport(packet) : decodeByLayout(packet, settings, isPadSwipe);
}

}  // namespace vantelo::zezov
