#pragma once

#include <memory>

#include "sdk/Constants.h"
#include "sdk/OrvekDelegate.h"

namespace vantelo::sdk {

class OrvekCore;

// The one object through which a host drives the card-payment library. The work mode, the keys and the Bluetooth
// link are the process's, so the object made last takes them over. devices() must be filled in before the first.
class SDK_EXPORT Orvek {
public:
    // From an init JSON text. One that is rejected is not reported: requests then fail with ERROR_BUSINESSLIB_REQUEST.
    explicit Orvek(const QString& initData);
    // The key is empty or 32 hexadecimal digits. An auth type other than 0 leaves authentication to the host.
    Orvek(int encryptMode, const QString& key, int workMode = WORK_MODE_3RD, std::optional<int> authType = {});
    ~Orvek();

    OrvekDelegate* delegate() const;
    void setDelegate(OrvekDelegate* delegate);
    void setEncryptMode(int encryptMode, const QString& key);
    // A reader that advertises a service overrides both at connect().
    void setDeviceType(int deviceType);
    void setServiceUUID(const QString& service, const QString& writeUUID, const QString& noticeUUID);

    void scan(int seconds = 10);
    void stopScan();
    void connect(const FoundDevice& device);
    void disconnect();

    // A reader in the audio jack. Before initAudio() the next four do nothing, and give 0 or false.
    void initAudio();
    int startAudio();
    int stopAudio();
    bool hasHeadset() const;
    void adjustVolume(float volume);
    // Sends this and all later frames through the jack, and asks the reader for its device information.
    void connectByAudio();

    // Sends a request, whose answer comes to onResponse(). Gives what the request produced, in hexadecimal; in work
    // mode 3, MSG_TYPE_GET_PIN_INFO gives it as text.
    QString exec(int type, const QString& params = {});

    // The text of a card data package; null when it is empty or does not open. Any key but one of 32 characters
    // means the fixed key.
    QString decryptData(const QString& package, const QString& key = {}) const;

    // The host's own flag, which the library neither reads nor changes.
    bool isConnected = false;

private:
    std::unique_ptr<OrvekCore> core_;
};

}  // namespace vantelo::sdk
