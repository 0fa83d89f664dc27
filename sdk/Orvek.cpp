#include "sdk/Orvek.h"

#include "platform/core/QtBytes.h"
#include "sdk/BusinessLib/CardPackage.h"
#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Json.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/Convert.h"
#include "sdk/Log.h"
#include "sdk/OrvekCore.h"

namespace vantelo::sdk {
namespace {

using businesslib::Json;

constexpr qsizetype kKeyLength = 32;

Json encryption(int encryptMode, const QString& key) {
    return Json::object({{"type", encryptMode}, {"key", key.toStdString()}});
}

// Written as JSON, so that a quote in the key cannot add members of its own.
QString makeInitData(int encryptMode, const QString& key, int workMode, std::optional<int> authType) {
    Json init = Json::object({{"work_mode", workMode},
                              {"encrypt_type", encryption(encryptMode, key)},
                              {"device_type", int{DEVICE_TYPE_FFF0}}});
    if (authType) init.add("auth_type", *authType);
    return toQString(c_json_to_string(init));
}

}  // namespace

Orvek::Orvek(const QString& initData) : core_(std::make_unique<OrvekCore>(initData)) {}

Orvek::Orvek(int encryptMode, const QString& key, int workMode, std::optional<int> authType)
    : Orvek(makeInitData(encryptMode, key, workMode, authType)) {}

Orvek::~Orvek() = default;

OrvekDelegate* Orvek::delegate() const {
    return core_->delegate.get();
}

void Orvek::setDelegate(OrvekDelegate* delegate) {
    core_->delegate = delegate;
}

void Orvek::setEncryptMode(int encryptMode, const QString& key) {
    Json init = businesslib::c_json_parse(core_->initData().toStdString());
    if (!init) return;
    init.set("encrypt_type", encryption(encryptMode, businesslib::kWithheld));
    qCDebug(sdkLog, "initData:%s", c_json_to_string(init).c_str());
    businesslib::businesslib_init(c_json_to_string(init.set("encrypt_type", encryption(encryptMode, key))));
}

void Orvek::setDeviceType(int deviceType) {
    core_->setDeviceType(deviceType);
}

void Orvek::setServiceUUID(const QString& service, const QString& writeUUID, const QString& noticeUUID) {
    BLECommunication::sharedInstance().setServiceUUID(service, writeUUID, noticeUUID);
}

void Orvek::scan(int seconds) {
    BLECommunication::sharedInstance().scan(std::chrono::seconds(seconds));
}

void Orvek::stopScan() {
    BLECommunication::sharedInstance().stopScan();
}

void Orvek::connect(const FoundDevice& device) {
    core_->connect(device);
}

void Orvek::disconnect() {
    core_->disconnect();
}

void Orvek::initAudio() {
    core_->initAudio();
}

int Orvek::startAudio() {
    return core_->audio ? core_->audio->start() : 0;
}

int Orvek::stopAudio() {
    return core_->audio ? core_->audio->stop() : 0;
}

bool Orvek::hasHeadset() const {
    return core_->audio && core_->audio->hasHeadset();
}

void Orvek::adjustVolume(float volume) {
    if (core_->audio) core_->audio->adjustVolume(volume);
}

void Orvek::connectByAudio() {
    core_->connectByAudio();
}

QString Orvek::exec(int type, const QString& params) {
    return core_->exec(type, params);
}

QString Orvek::decryptData(const QString& package, const QString& key) const {
    const auto keyBytes = key.size() == kKeyLength ? Convert::hexStringToBytes(key) : businesslib::host().gFixedKey;
    const auto packageBytes = Convert::hexStringToBytes(package);
    const auto text = keyBytes && packageBytes ? businesslib::openCardPackage(*keyBytes, *packageBytes) : std::nullopt;
    return text && !text->empty() ? Convert::bytesToString(*text, 0, text->size()) : QString();
}

}  // namespace vantelo::sdk
