#include "readers/zezov-transport/Tlv.h"

#include "platform/core/ByteReader.h"
#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/TransportLog.h"

namespace vantelo::zezov {
namespace {

// CC, CD and CE mean something else here than in the integrated core's tag table.
constexpr std::pair<const char*, const char*> kAliases[] = {
    {"C0", "onlineMessageKsn"},
    {"C1", "onlinePinKsn"},
    {"C2", "encOnlineMessage"},
    {"C4", "maskedPAN"},
    {"C5", "encBatchMessage"},
    {"C6", "encReversalMessage"},
    {"C7", "track2EqKsn"},
    {"C8", "encTrack2Eq"},
    {"C9", "encPAN"},
    {"CA", "encTrack2EqRandomNumber"},
    {"CB", "finalMessage"},
    {"CC", "serviceCode"},
    {"CD", "mac"},
    {"CE", "macKsn"},
    {"DF8203", "encWorkingKey"},
    {"DF8204", "accountSelected"},
};

QString readTag(ByteReader& in) {
    Bytes tag{in.u8()};
    if ((tag.front() & 0x1F) == 0x1F) {
        do tag.push_back(in.u8());
        while (tag.back() & 0x80);
    }
    return hexText(tag);
}

// The readers test bits where BER compares values: 83 announces two length bytes, and a lone 80 is 128.
std::size_t readLength(ByteReader& in) {
    const std::uint8_t first = in.u8();
    if ((first & 0x82) == 0x82) return in.u16();
    return (first & 0x81) == 0x81 ? in.u8() : first;
}

Bytes lengthField(std::size_t length) {
    if (length < 0x80) return bigEndian(length, 1);
    return length <= UINT8_MAX ? concat(0x81, bigEndian(length, 1)) : concat(0x82, bigEndian(length, 2));
}

}  // namespace

TextDict convertTlvDataToDict(ByteView tlv, TlvDictFormat format) {
    TextDict elements;
    for (ByteReader in(tlv); !in.atEnd() && in.peek() != 0x00;) {
        const std::size_t start = in.position();
        const QString tag = readTag(in);
        const ByteView value = in.take(readLength(in));
        if (!in.ok()) break;
        elements[tag] = hexText(format == TlvDictFormat::Value ? value : tlv.subspan(start, in.position() - start));
    }
    return elements;
}

TextDict convertTlvHexStringToDict(const QString& tlv, TlvDictFormat format) {
    const Bytes bytes = hexStringToBytes(tlv);
    return convertTlvDataToDict(ByteView(bytes).first(tlv.size() / 2), format);
}

TextDict decodeTlv(const QString& tlv) {
    TextDict values = convertTlvHexStringToDict(tlv);
    for (const auto& [tag, name] : kAliases)
        if (values.contains(tag)) values.insert(name, values.value(tag));
    if (values.value("maskedPAN").endsWith(u'F')) values["maskedPAN"].chop(1);
    if (values.value("serviceCode").size() == 4) values["serviceCode"].chop(1);

    // C3 is the KSN of whichever message came with it.
    if (!values.contains("C3")) return values;
    if (values.contains("C5")) values.insert("batchKsn", values.value("C3"));
    if (values.contains("C6")) values.insert("reversalKsn", values.value("C3"));
    if (!values.contains("C5") && !values.contains("C6")) values.remove("C3");
    return values;
}

QString filterTlv(const QString& tlv, const QStringList& includeTags) {
    const TextDict elements = convertTlvHexStringToDict(tlv, TlvDictFormat::WholeElement);
    QString kept("");
    for (const auto& [tag, element] : elements.asKeyValueRange())
        if (includeTags.contains(tag)) kept += element;
    return kept;
}

QString convertTlvDictToHexString(const TextDict& values) {
    QString tlv("");
    for (const auto& [tag, value] : values.asKeyValueRange()) {
        const std::size_t length = value.size() / 2;
        if (length > UINT16_MAX) {
            qCWarning(transportLog, "GALog_TlvErr_2");
            return "";
        }
        tlv += tag + hexText(lengthField(length)) + value;
    }
    return tlv;
}

}  // namespace vantelo::zezov
