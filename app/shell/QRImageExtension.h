#pragma once

#include <QImage>

namespace vantelo {

// The QR code (level M) of the text's UTF-8 bytes, with its quiet zone, in a square of that side. An icon is cut to a
// circle and drawn in the middle. Null for a text that is empty or too long.
QImage createQRCodeWithSize(int side, const QString& dataString, const QImage& iconImage = {}, int iconImageSize = 0);

}  // namespace vantelo
