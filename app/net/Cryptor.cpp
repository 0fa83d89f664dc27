#include "app/net/Cryptor.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/core/Configuration.h"
#include "platform/core/QtBytes.h"

namespace vantelo {
namespace {

constexpr int kBlock = 8;
constexpr int kMostOutput = 1024;

const auto kCardKey = textSetting("server/cardKey", "[!-~]{8}");
const auto kCardVector = hexSetting("server/cardVector", kBlock);

}  // namespace

QString Cryptor::encryptUseDES(const QString& clearText, const QString& key) {
    QByteArray clear = clearText.toUtf8();
    if (key.toUtf8().size() < kBlock || clear.size() >= kMostOutput) return {};

    // OpenSSL 3 offers single DES only as a legacy add-on; triple DES under one key three times is the same cipher.
    const QByteArray tripleKey = key.toUtf8().left(kBlock).repeated(3);
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    Bytes cipher(clear.size() / kBlock * kBlock + kBlock);
    int written = 0;
    const bool isDone = EVP_EncryptInit_ex(context.get(), EVP_des_ede3_cbc(), nullptr, viewOf(tripleKey).data(),
                                           kCardVector().data()) &&
                        EVP_EncryptUpdate(context.get(), cipher.data(), &written, viewOf(clear).data(),
                                          static_cast<int>(clear.size())) &&
                        EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &written);
    wipe(clear);
    return isDone ? base64EncodedStringFrom(toByteArray(cipher)) : QString();
}

QString Cryptor::cardKey() {
    return kCardKey();
}

QString Cryptor::base64EncodedStringFrom(const QByteArray& data) {
    return data.isEmpty() ? "" : QString::fromLatin1(data.toBase64());
}

}  // namespace vantelo
