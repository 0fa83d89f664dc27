/*
 * Enciphers a track as the reader sends it, and takes the joined tracks apart again for the
 * server.
 */
#include "sandbox/readers/aldun/AldunTracks.h"

#include <QRegularExpression>

#include "platform/core/QtBytes.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

constexpr std::size_t kKeySize = 16;
constexpr std::size_t kBlockDigits = 16;

}  // namespace

Bytes encipherAldunTrack(std::string track, ByteView dataKey) {
    if (track.empty()) return {};
    std::ranges::replace(track, '=', 'D');
    // Adds 1 to 16 digits: 37 become 48, and 32 also become 48, so an F always marks the end.
    track.append(kBlockDigits - track.size() % kBlockDigits, 'F');
    return encryptEcb(dataKey.first(kKeySize), fromHex(track).value());
}

std::optional<AldunTracks> decipherAldunTracks(const QString& cipherText, ByteView dataKey) {
    // The runs of F part the tracks. Without a track 3 the second group stays empty.
    static const QRegularExpression kTracks(R"(\A(\d+=\d+)F+(?:([\d=]+)F+)?\z)");
    const std::optional<Bytes> cipher = fromHexText(cipherText);
    if (!cipher || dataKey.size() < kKeySize) return std::nullopt;
    const QString digits = hexText(decryptEcb(dataKey.first(kKeySize), *cipher)).replace('D', '=');
    const QRegularExpressionMatch match = kTracks.match(digits);
    if (!match.hasMatch()) return std::nullopt;
    return AldunTracks{match.captured(1).toStdString(), match.captured(2).toStdString()};
}

}  // namespace vantelo::sandbox
