#include "readers/aldun/protocol/PrintPackages.h"

#include <QStringEncoder>

#include "platform/core/QtBytes.h"

namespace vantelo::aldun {
namespace {

constexpr std::size_t kControlDigits = 2;
constexpr std::size_t kMaxLine = 200;
constexpr std::size_t kFullPackage = 200;
constexpr std::size_t kMaxText = 1500;
// A package's number and the total share one byte.
constexpr std::size_t kMaxPackages = 15;

}  // namespace

Bytes inPrintEncoding(const QString& text) {
    QStringEncoder printEncoding("GB18030");
    const QByteArray encoded = printEncoding(text);
    return toBytes(viewOf(encoded));
}

std::variant<std::vector<Bytes>, PrintRefusal> packLines(const QStringList& lines) {
    std::vector<Bytes> packages{Bytes(1)};
    std::size_t textTotal = 0;
    for (const QString& line : lines) {
        const Bytes encoded = inPrintEncoding(line);
        if (encoded.size() < kControlDigits || encoded.size() > kMaxLine) return PrintRefusal::BadLine;
        const ByteView text = ByteView(encoded).subspan(kControlDigits);
        const std::uint8_t control = encoded[0] << 4 | (encoded[1] & 0x0F);
        Bytes& package = packages.back();
        ++package[0];
        append(package, concat(control, bigEndian(text.size(), 1), text));
        textTotal += text.size();
        if (package.size() > kFullPackage) packages.emplace_back(1);
    }
    if (textTotal > kMaxText) return PrintRefusal::TooMuchText;
    if (packages.size() > kMaxPackages) return PrintRefusal::TooManyPackages;
    return packages;
}

}  // namespace vantelo::aldun
