#pragma once

#include <QString>
#include <optional>

#include "readers/zezov/GlobalEmvEnum.h"

namespace vantelo::zezov {

// How a reader has protected its card data: the 16 bits of tag CD.
struct EncryptionMethod {
    Global encryptionAlgorithm;
    Global encryptionMode;
    Global paddingMethod;
    Global keyManagement;
    Global trackFormat;
    Global trackEncoding;

    bool operator==(const EncryptionMethod&) const = default;
};

// From and to the tag's four hexadecimal digits. Nothing for a shorter text.
std::optional<EncryptionMethod> getEncryptionMethodDict(const QString& hex);
QString getEncryptionMethodTlv(const EncryptionMethod& method);

}  // namespace vantelo::zezov
