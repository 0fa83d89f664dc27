#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vantelo {

class Cryptor {
public:
    // DES-CBC with PKCS#7 padding under the key's first eight bytes and the configured vector, in Base64.
    // Nothing for a short key, a result above 1024 bytes, or without the system's ciphers: what needed it is refused.
    [[nodiscard]] static std::optional<QString> encryptUseDES(const QString& clearText, const QString& key = cardKey());
    // The key under which the app server expects card numbers and typed PINs.
    static QString cardKey();

    static QString base64EncodedStringFrom(const QByteArray& data);
};

}  // namespace vantelo
