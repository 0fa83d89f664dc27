/*
 * Encrypts short texts for the app server with single DES in CBC mode and returns them as Base64,
 * taking the card key and the vector from the settings. A refused input and a failed cipher both
 * give nullopt, which callers have to handle.
 */
#include "app/net/Cryptor.h"

#include "platform/core/Ciphers.h"
#include "platform/core/Configuration.h"
#include "platform/core/QtBytes.h"

namespace vantelo {
namespace {

constexpr int kBlock = 8;
constexpr int kMostOutput = 1024;

const auto kCardKey = textSetting("server/cardKey", "[!-~]{8}");
const auto kCardVector = hexSetting("server/cardVector", kBlock);

}  // namespace

std::optional<QString> Cryptor::encryptUseDES(const QString& clearText, const QString& key) {
    QByteArray clear = clearText.toUtf8();
    // The padding adds 1 to 8 bytes: 1023 bytes of text become 1024, the most allowed, while 1024
    // would become 1032.
    if (key.toUtf8().size() < kBlock || clear.size() >= kMostOutput) return std::nullopt;

    // OpenSSL 3 offers single DES only as a legacy add-on; triple DES under one key three times is the same cipher.
    const QByteArray tripleKey = key.toUtf8().left(kBlock).repeated(3);
    Ciphers* const ciphers = Ciphers::system();
    const std::optional<Bytes> cipher = ciphers ? ciphers->tripleDes(Ciphers::Mode::Cbc, true, Ciphers::Padding::Pkcs7,
                                                                     viewOf(clear), viewOf(tripleKey), kCardVector())
                                                : std::nullopt;
    // Wiped before the result is looked at, so this copy of the clear text is erased on failure as
    // well.
    wipe(clear);
    if (!cipher) return std::nullopt;
    return base64EncodedStringFrom(toByteArray(*cipher));
}

QString Cryptor::cardKey() {
    return kCardKey();
}

QString Cryptor::base64EncodedStringFrom(const QByteArray& data) {
    return data.isEmpty() ? "" : QString::fromLatin1(data.toBase64());
}

}  // namespace vantelo
