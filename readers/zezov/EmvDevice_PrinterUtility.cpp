#include "readers/zezov/EmvDevice_PrinterUtility.h"

#include <QStringList>

#include "platform/core/QtBytes.h"

namespace vantelo::zezov {
namespace {

constexpr int kPaperWidth = 384;
constexpr int kBandHeight = 8;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr char kTooWide[] = "ErrorType_InvalidInput - Maximum image width is 384 pixel.";

// A symbol is the widths of its bars and spaces in turn, in modules.

// ISO/IEC 16388, with a wide element twice as wide as a narrow one.
constexpr std::u16string_view kCode39Characters = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr int kCode39[] = {111221211, 211211112, 112211112, 212211111, 111221112, 211221111, 112221111, 111211212,
                           211211211, 112211211, 211112112, 112112112, 212112111, 111122112, 211122111, 112122111,
                           111112212, 211112211, 112112211, 111122211, 211111122, 112111122, 212111121, 111121122,
                           211121121, 112121121, 111111222, 211111221, 112111221, 111121221, 221111112, 122111112,
                           222111111, 121121112, 221121111, 122121111, 121111212, 221111211, 122111211, 121212111,
                           121211121, 121112121, 111212121, 121121211};
static_assert(std::size(kCode39) == kCode39Characters.size());

// ISO/IEC 15417, by value. In set B the values 0 to 94 are the characters from the space to "~".
constexpr int kCode128[] = {
    212222, 222122, 222221, 121223, 121322, 131222, 122213, 122312, 132212, 221213, 221312, 231212, 112232, 122132,
    122231, 113222, 123122, 123221, 223211, 221132, 221231, 213212, 223112, 312131, 311222, 321122, 321221, 312212,
    322112, 322211, 212123, 212321, 232121, 111323, 131123, 131321, 112313, 132113, 132311, 211313, 231113, 231311,
    112133, 112331, 132131, 113123, 113321, 133121, 313121, 211331, 231131, 213113, 213311, 213131, 311123, 311321,
    331121, 312113, 312311, 332111, 314111, 221411, 431111, 111224, 111422, 121124, 121421, 141122, 141221, 112214,
    112412, 122114, 122411, 142112, 142211, 241211, 221114, 413111, 241112, 134111, 111242, 121142, 121241, 114212,
    124112, 124211, 411212, 421112, 421211, 212141, 214121, 412121, 111143, 111341, 131141, 114113, 114311, 411113,
    411311, 113141, 114131, 311141, 411131, 211412, 211214, 211232};
static_assert(std::size(kCode128) == 106);
constexpr int kCode128StartB = 104;
constexpr int kCode128Modulus = 103;
constexpr int kCode128Stop = 2331112;

QString modules(int widths) {
    QString bits;
    bool isBar = true;
    for (const QChar width : QString::number(widths))
        bits += QString(width.digitValue(), std::exchange(isBar, !isBar) ? '1' : '0');
    return bits;
}

bool isBlack(const Picture& picture, int x, int y, int threshold) {
    constexpr int kLeastAlpha = 50;
    const std::size_t at = 4 * (static_cast<std::size_t>(y) * picture.width + x);
    if (y >= picture.height || at + 4 > picture.pixels.size()) return false;
    const std::uint8_t* pixel = &picture.pixels[at];
    return pixel[3] >= kLeastAlpha && (pixel[0] + pixel[1] + pixel[2]) / 3 < threshold;
}

QString imageLine(std::uint8_t mode, int width, ByteView data) {
    return hexText(concat("1B 2A"_hex, mode, littleEndian(width, 2), data, kLineFeed));
}

// White first, then black and white in turn.
Bytes runLengths(const Picture& picture, int y, int threshold) {
    Bytes runs;
    bool isBlackRun = false;
    for (int x = 0; x < picture.width; isBlackRun = !isBlackRun) {
        const int start = x;
        while (x < picture.width && isBlack(picture, x, y, threshold) == isBlackRun) ++x;
        const int length = x - start;
        if (length > 0xFF) runs.push_back(0xFF);
        runs.push_back(length > 0xFF ? length - 0xFF : length);
    }
    return runs;
}

}  // namespace

QString EmvDevice_PrinterUtility::getBarCodeCommand(const BarCodeRequest& request) {
    const auto& [text, type, height] = request;
    if (type != "39" && type != "128") return "ErrorType_InvalidInput - Support barcode code type 39 and 128 only.";
    const QString row = bitStringToByteString(type == "39" ? asciiStringToBitString_Code39(text)
                                                           : asciiStringToBitString_Code128(text, "B"));
    if (row.isEmpty()) return "ErrorType_InvalidInput - Invalid length.";
    const std::size_t dots = row.size() / 2 * 8;
    return hexText(concat("1D 6B 21"_hex, bigEndian(height, 1), littleEndian(dots, 2), *fromHexText(row), kLineFeed));
}

QString EmvDevice_PrinterUtility::asciiStringToBitString_Code39(const QString& text) {
    QStringList symbols;
    for (const QChar character : QString('*' + text + '*'))
        if (const std::size_t index = kCode39Characters.find(character.unicode()); index < std::size(kCode39))
            symbols << modules(kCode39[index]);
    return symbols.join("00");
}

QString EmvDevice_PrinterUtility::asciiStringToBitString_Code128(const QString& text, const QString& codeSet) {
    QString bits = modules(kCode128[kCode128StartB]);
    if (codeSet == "B") {
        // Only the characters that are encoded count in the check, which is what a scanner computes from the bars.
        std::int64_t sum = kCode128StartB, position = 0;
        for (const QChar character : text) {
            if (character < ' ' || character > '~') continue;
            const int value = character.unicode() - ' ';
            bits += modules(kCode128[value]);
            sum += value * ++position;
        }
        bits += modules(kCode128[sum % kCode128Modulus]);
    }
    return bits + modules(kCode128Stop);
}

QString EmvDevice_PrinterUtility::bitStringToByteString(QString bits) {
    constexpr int kMostAtThreeDots = 128, kMostAtTwoDots = 189;
    bits.remove(' ');
    const int scale = bits.size() <= kMostAtThreeDots ? 3 : bits.size() <= kMostAtTwoDots ? 2 : 1;
    const qsizetype dots = bits.size() * scale;
    if (dots > kPaperWidth) return "";
    Bytes row((dots + 7) / 8);
    for (int dot = 0; dot < dots; ++dot)
        if (bits[dot / scale] == '1') row[dot / 8] |= 0x80 >> dot % 8;
    return hexText(row);
}

QString EmvDevice_PrinterUtility::getImageCommand(const Picture& picture, int threshold) {
    constexpr std::uint8_t kBandMode = 0x00;
    if (picture.width > kPaperWidth) return kTooWide;
    QString commands;
    for (int top = 0; top < picture.height; top += kBandHeight) {
        Bytes columns(std::max(picture.width, 0));
        for (int x = 0; x < picture.width; ++x)
            for (int row = 0; row < kBandHeight; ++row)
                if (isBlack(picture, x, top + row, threshold)) columns[x] |= 0x80 >> row;
        commands += imageLine(kBandMode, picture.width, columns);
    }
    return commands;
}

QString EmvDevice_PrinterUtility::getImageCommandWithCompression(const Picture& picture, int threshold) {
    constexpr std::uint8_t kRunLengthMode = 0x43;
    if (picture.width > kPaperWidth) return kTooWide;
    QString commands;
    for (int y = 0; y < picture.height; ++y)
        commands += imageLine(kRunLengthMode, picture.width, runLengths(picture, y, threshold));
    return commands;
}

}  // namespace vantelo::zezov
