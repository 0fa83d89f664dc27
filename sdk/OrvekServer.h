#pragma once

#include <QString>
#include <optional>

#include "sdk/Export.h"

namespace vantelo::sdk {

// The key holder's side of the gas-card dialogue. Every text is hexadecimal, and results are in lower case. An
// argument that fails isHex(), or is too short for what it stands for, gives a null text, nothing or -2.
class SDK_EXPORT OrvekServer {
public:
    struct KeyLoad {
        QString Encrypt, Mac;
    };

    // Not empty and of even length. A character that is no digit counts as 0.
    static bool isHex(const QString& text) { return !text.isEmpty() && text.size() % 2 == 0; }

    // The "encrypt_data" of MSG_TYPE_XLCARD_EXTERNAL_AUTH.
    static QString xlcardExternalAuthWithKey(const QString& key, const QString& sn, const QString& random);
    // Judges the answer to MSG_TYPE_XLCARD_DEVICE_AUTH: 0 for a match, -1 for a mismatch.
    static int xlcardDeviceAuthWithKey(const QString& key, const QString& sn, const QString& random,
                                       const QString& encrypt);
    // Opens the answer to MSG_TYPE_XLCARD_GET_TSK with the RSA key's modulus and private exponent.
    static QString xlcardGetTskWidthPubKey(const QString& pubKey, const QString& priKey, const QString& encrypt);
    static QString xlcardTskEncryptWithKey(const QString& key, const QString& data);
    static QString xlcardTskDecryptWithKey(const QString& key, const QString& data);
    // The "key" and the "mac" of MSG_TYPE_XLCARD_SYNC_AUTH_KEY.
    static std::optional<KeyLoad> xlcardSyncAuthKeyWithMasterKey(const QString& masterKey, const QString& sn,
                                                                 const QString& random, const QString& newMasterKey,
                                                                 const QString& newAuthKey);
};

}  // namespace vantelo::sdk
