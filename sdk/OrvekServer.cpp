#include "sdk/OrvekServer.h"

#include "sdk/BusinessLib/GasCard/GasCardServer.h"
#include "sdk/Convert.h"

namespace vantelo::sdk {
namespace {

using namespace businesslib;

// What is no hexadecimal text gives no bytes, which every function refuses.
Bytes bytesOf(const QString& hex) {
    return OrvekServer::isHex(hex) ? Convert::hexStringToBytes(hex).value_or(Bytes()) : Bytes();
}

QString hexOf(const Result<>& result) {
    return result.ok() ? Convert::bytesToHexString(result.value) : QString();
}

}  // namespace

QString OrvekServer::xlcardExternalAuthWithKey(const QString& key, const QString& sn, const QString& random) {
    const Bytes challenge = bytesOf(random);
    Result<> proof = server_xlcard_external_auth(bytesOf(key), bytesOf(sn), challenge);
    proof.value.resize(challenge.size());
    return hexOf(proof);
}

int OrvekServer::xlcardDeviceAuthWithKey(const QString& key, const QString& sn, const QString& random,
                                         const QString& encrypt) {
    return server_xlcard_device_auth(bytesOf(key), bytesOf(sn), bytesOf(random), bytesOf(encrypt));
}

QString OrvekServer::xlcardGetTskWidthPubKey(const QString& pubKey, const QString& priKey, const QString& encrypt) {
    if (!isHex(pubKey) || !isHex(priKey) || !isHex(encrypt)) return {};
    return hexOf(server_xlcard_get_tsk(pubKey.toStdString(), priKey.toStdString(), encrypt.toStdString()));
}

QString OrvekServer::xlcardTskEncryptWithKey(const QString& key, const QString& data) {
    return hexOf(server_xlcard_tsk_encrypt(bytesOf(key), bytesOf(data)));
}

QString OrvekServer::xlcardTskDecryptWithKey(const QString& key, const QString& data) {
    return hexOf(server_xlcard_tsk_decrypt(bytesOf(key), bytesOf(data)));
}

std::optional<OrvekServer::KeyLoad> OrvekServer::xlcardSyncAuthKeyWithMasterKey(const QString& masterKey,
                                                                                const QString& sn,
                                                                                const QString& random,
                                                                                const QString& newMasterKey,
                                                                                const QString& newAuthKey) {
    const auto load = server_xlcard_sync_auth_key(bytesOf(masterKey), bytesOf(sn), bytesOf(random),
                                                  bytesOf(newMasterKey), bytesOf(newAuthKey));
    if (!load.ok()) return std::nullopt;
    return KeyLoad{Convert::bytesToHexString(load.value.encrypted), Convert::bytesToHexString(load.value.mac)};
}

}  // namespace vantelo::sdk
