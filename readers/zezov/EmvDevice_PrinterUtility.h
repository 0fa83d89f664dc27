#pragma once

#include <QString>

#include "platform/core/Bytes.h"

namespace vantelo::zezov {

struct BarCodeRequest {
    QString barcodeDataString;
    // "39" or "128".
    QString barcodeType;
    // In dots.
    int barcodeHeight = 40;
};

// Row by row, four bytes to a pixel with alpha last. Pixels that are missing are white.
struct Picture {
    int width = 0;
    int height = 0;
    Bytes pixels;
};

// Makes commands for a reader's thermal printer, as hexadecimal text. In their place it may give an error text that
// begins "ErrorType_InvalidInput". A bit text has "1" for a black module or dot and "0" for a white one.
class EmvDevice_PrinterUtility {
public:
    static constexpr int kDefaultThreshold = 150;

    static QString getBarCodeCommand(const BarCodeRequest& request);
    // Both skip the characters that their code lacks. Of Code 128 only set "B" has any.
    static QString asciiStringToBitString_Code39(const QString& text);
    static QString asciiStringToBitString_Code128(const QString& text, const QString& codeSet);
    // Scaled to suit the paper; empty when it is too wide even so.
    static QString bitStringToByteString(QString bits);

    // In bands of eight rows.
    static QString getImageCommand(const Picture& picture, int threshold);
    // Row by row, as run lengths.
    static QString getImageCommandWithCompression(const Picture& picture, int threshold);
    static QString getImageCommand(const Picture& picture) {
        return getImageCommandWithCompression(picture, kDefaultThreshold);
    }
};

}  // namespace vantelo::zezov
