#pragma once

#include <QImage>

namespace vantelo {

// The most bytes that a QR code at level M holds: version 40 in byte mode (ISO/IEC 18004, table 7).
inline constexpr qsizetype kMostQRCodeBytes = 2331;

// Whether the text's UTF-8 bytes make a QR code: it is not empty and not longer than a code holds. A longer text is
// not even converted.
bool fitsInQRCode(const QString& text);

// The QR code (level M) of the text's UTF-8 bytes, with its quiet zone, in a square of that side. An icon is cut to a
// circle and drawn in the middle. Null for a text that does not fit in a code.
QImage createQRCodeWithSize(int side, const QString& dataString, const QImage& iconImage = {}, int iconImageSize = 0);

}  // namespace vantelo
