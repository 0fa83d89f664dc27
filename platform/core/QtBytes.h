/*
 * Converts between Qt's byte arrays and strings and the platform's own bytes, passing lengths
 * explicitly so that zero bytes inside survive.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/core/Bytes.h"

namespace vantelo {

// Borrows the array's memory: the view is valid only while the array lives unchanged.
inline ByteView viewOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}
inline QByteArray toByteArray(ByteView bytes) {
    return {asText(bytes).data(), static_cast<qsizetype>(bytes.size())};
}
inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), utf8.size());
}
inline QString hexText(ByteView bytes, HexCase letters = HexCase::Upper) {
    return toQString(toHex(bytes, letters));
}
inline std::optional<Bytes> fromHexText(const QString& text) {
    return fromHex(text.toStdString());
}

}  // namespace vantelo
