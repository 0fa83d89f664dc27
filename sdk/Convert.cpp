#include "sdk/Convert.h"

#include <QStringDecoder>
#include <stdexcept>

#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/CConvert.h"
#include "sdk/Log.h"

namespace vantelo::sdk {
namespace {

bool holds(ByteView bytes, std::size_t startIndex, std::size_t length) {
    return startIndex <= bytes.size() && length <= bytes.size() - startIndex;
}

}  // namespace

std::optional<Bytes> Convert::hexStringToBytes(const QString& hex) {
    if (hex.isNull()) return std::nullopt;
    auto bytes = businesslib::c_convert_hex_to_u8(QString(hex).remove(' ').toStdString());
    if (!bytes) qCDebug(sdkLog, "数据长度必须是偶数");
    return bytes;
}

QString Convert::hexStringToString(const QString& hex) {
    const auto bytes = hexStringToBytes(hex);
    return bytes ? bytesToString(*bytes, 0, bytes->size()) : QString();
}

QString Convert::bytesToHexString(ByteView bytes) {
    return hexText(bytes, HexCase::Lower);
}

QString Convert::bytesToHexString(ByteView bytes, std::size_t startIndex, std::size_t length) {
    return holds(bytes, startIndex, length) ? bytesToHexString(bytes.subspan(startIndex, length)) : QString();
}

QString Convert::bytesToString(ByteView bytes, std::size_t startIndex, std::size_t length) {
    if (!holds(bytes, startIndex, length)) return {};
    if (length == 0) return "";
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(toByteArray(bytes.subspan(startIndex, length)));
    return decode.hasError() ? QString() : text;
}

QString Convert::bytesToDecString(ByteView bytes, std::size_t startIndex, std::size_t length) {
    return holds(bytes, startIndex, length) ? QString::number(bytesToLld(bytes, startIndex, length)) : QString();
}

std::int64_t Convert::bytesToLld(ByteView bytes, std::size_t startIndex, std::size_t length) {
    if (!holds(bytes, startIndex, length))
        throw std::out_of_range("Data length is not match.The data is :" + std::to_string(bytes.size()) + " bytes");
    return static_cast<std::int64_t>(ByteReader(bytes.subspan(startIndex)).bigEndian(length));
}

Bytes Convert::lldToBytes(std::int64_t value, std::size_t count) {
    if (count > sizeof value) throw std::out_of_range("a number has at most 8 bytes");
    return bigEndian(value, count);
}

Bytes Convert::decStringToBytes(const QString& decimal, std::size_t count) {
    return lldToBytes(businesslib::c_convert_string_to_lld(decimal.toStdString()), count);
}

std::optional<Bytes> Convert::merge(const QVariantList& items) {
    if (items.isEmpty()) return std::nullopt;
    Bytes merged;
    for (const QVariant& item : items)
        if (item.typeId() == QMetaType::QString || item.typeId() == QMetaType::QByteArray)
            append(merged, viewOf(item.toByteArray()));
    return merged;
}

}  // namespace vantelo::sdk
