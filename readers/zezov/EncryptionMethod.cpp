#include "readers/zezov/EncryptionMethod.h"

#include "readers/zezov-transport/Conversions.h"

namespace vantelo::zezov {
namespace {

struct Field {
    Global EncryptionMethod::*member;
    int shift;
    int mask;
    Global first;
    // Higher values all read as the one after this, which stands for "other" and is written as 0.
    int lastKnown;
};

constexpr Field kFields[] = {
    {&EncryptionMethod::encryptionAlgorithm, 13, 0b111, Global::FirstEncryptionAlgorithm, 3},
    {&EncryptionMethod::encryptionMode, 12, 0b1, Global::FirstEncryptionMode, 1},
    {&EncryptionMethod::paddingMethod, 10, 0b11, Global::NoPadding, 2},
    {&EncryptionMethod::keyManagement, 7, 0b111, Global::FirstKeyManagement, 3},
    {&EncryptionMethod::trackFormat, 5, 0b11, Global::FirstTrackFormat, 2},
    {&EncryptionMethod::trackEncoding, 4, 0b1, Global::TrackEncodingAscii, 1},
};

}  // namespace

std::optional<EncryptionMethod> getEncryptionMethodDict(const QString& hex) {
    constexpr int kDigits = 4;
    if (hex.size() < kDigits) return std::nullopt;
    const int bits = hexStringToInt(hex.left(kDigits));
    EncryptionMethod method{};
    for (const Field& field : kFields)
        method.*field.member = field.first + std::min(bits >> field.shift & field.mask, field.lastKnown + 1);
    return method;
}

QString getEncryptionMethodTlv(const EncryptionMethod& method) {
    int bits = 0;
    for (const Field& field : kFields) {
        const int value = static_cast<int>(method.*field.member) - static_cast<int>(field.first);
        if (value > 0 && value <= field.lastKnown) bits |= value << field.shift;
    }
    return convertIntTo2ByteString(bits);
}

}  // namespace vantelo::zezov
