#pragma once

#include <QByteArray>
#include <QString>

namespace vantelo {

class Cryptor {
public:
    // DES-CBC with PKCS#7 padding under the key's first eight bytes and the configured vector, in Base64.
    // Null for a short key or a result above 1024 bytes.
    static QString encryptUseDES(const QString& clearText, const QString& key = cardKey());
    // The key under which the app server expects card numbers and typed PINs.
    static QString cardKey();

    static QString base64EncodedStringFrom(const QByteArray& data);
};

}  // namespace vantelo
