#include "sdk/Common.h"
#include "sdk/Controllers/ZezeZuzController.h"
#include "sdk/OutputText.h"

namespace vantelo::sdk {
namespace {

constexpr int kPinEntryUnknown = 5;

// A member of an answer, and the key under which the host gets it.
using Renaming = std::pair<const char*, const char*>;

constexpr Renaming kDeviceInfoKeys[] = {
    {"firmware_version", "firmwareVersion"},
    {"hardware_version", "hardwareVersion"},
    {"boot_loader_version", "bootLoaderVersion"},
    {"terminal_setting_version", "terminalSettingVersion"},
    {"device_setting_version", "deviceSettingVersion"},
    {"is_usb_connected", "isUsbConnected"},
    {"is_charging", "isCharging"},
    {"battery_level", "batteryLevel"},
    {"battery_percentage", "batteryPercentage"},
    {"emv_ksn", "emvKsn"},
    {"pin_ksn", "pinKsn"},
    {"track_ksn", "trackKsn"},
    {"is_supported_track1", "isSupportedTrack1"},
    {"is_supported_track2", "isSupportedTrack2"},
    {"is_supported_track3", "isSupportedTrack3"},
    {"product_id", "productID"},
};

constexpr Renaming kCardKeys[] = {
    {"format_id", "formatID"},       {"cardholder_name", "cardholderName"}, {"pan", "PAN"},
    {"masked_pan", "maskedPAN"},     {"expiry_date", "expiryDate"},         {"ksn", "ksn"},
    {"service_code", "serviceCode"}, {"enc_track1", "encTrack1"},           {"enc_track2", "encTrack2"},
    {"enc_track3", "encTrack3"},     {"enc_tracks", "encTracks"},           {"final_message", "finalMessage"},
};

constexpr Renaming kPinKeys[] = {
    {"epb", "epb"}, {"ksn", "ksn"}, {"enc_working_key", "encWorkingKey"}, {"random_number", "randomNumber"}};

QVariantMap renamed(const QJsonValue& object, std::span<const Renaming> keys) {
    QVariantMap map;
    for (const auto& [member, key] : keys)
        if (!object[member].isUndefined()) map[key] = object[member].toVariant();
    return map;
}

QStringList applicationsOf(const QJsonValue& data) {
    QStringList applications;
    for (const QJsonValue element : data.toArray())
        if (element["application"].isString()) applications << element["application"].toString();
    return applications;
}

void tellAnswer(ZezeZuzControllerDelegate& host, int type, const QJsonValue& answer) {
    using enum ZezeZuzController::MessageType;
    const QJsonValue data = answer["data"], card = data["card_data"];
    const int checkResult = integerOf(data["zeze_zuz_check_card_result"]);
    switch (type) {
        case kDeviceInfo:
            return host.onZezeZuzReturnDeviceInfo(renamed(data, kDeviceInfoKeys));
        case kCheckCard:
            return host.onZezeZuzReturnCheckCardResult(
                checkResult, card.isObject() ? std::optional(renamed(card, kCardKeys)) : std::nullopt);
        case kSetAmount:
            return host.onZezeZuzReturnAmountConfirmResult(true);
        case kCancelSetAmount:
            return host.onZezeZuzRequestSetAmount();
        case kPinEntry:
            return host.onZezeZuzReturnPinEntryResult(
                data["result"].isUndefined() ? kPinEntryUnknown : integerOf(data["result"]), renamed(data, kPinKeys));
        case kCancelPinEntry:
            return host.onZezeZuzRequestPinEntry(0);
        case kCancelCheckCard:
            return host.onZezeZuzReturnCancelCheckCardResult(answer["status"] == "00");
        case kSelectApplication:
            return host.onZezeZuzRequestSelectApplication(applicationsOf(data));
        case kEmvCardData:
            return host.onZezeZuzReturnEmvCardDataResult(card.toString(""));
        case kEmvCardNumber:
            return host.onZezeZuzReturnEmvCardNumber(data["PAN"].toString(""));
        case kMagStripeCardNumber:
            return host.onZezeZuzReturnMagStripeCardNumber(checkResult, data["PAN"].toString(""));
        case kEncryptData:
            return host.onZezeZuzReturnEncryptDataResult({{"ciphertext", data["ciphertext"].toString("")}});
    }
}

}  // namespace

void ZezeZuzController::handleZEZOVCtrlDelegate(int type, const Message& message) {
    const Weak<ZezeZuzControllerDelegate> host = delegate;
    if (!host) return;
    if (type == kDisconnected) {
        host->onZezeZuzBTv4Disconnected();
    } else if (const auto* devices = std::get_if<FoundDevices>(&message)) {
        // The link's list only grows, so the readers past those already known are the new ones.
        if (devices->size() < peripherals_.size()) peripherals_.clear();
        for (qsizetype next = peripherals_.size(); next < devices->size(); ++next)
            peripherals_ << devices->at(next).peripheral;
        host->onZezeZuzBTv4DeviceListRefresh(peripherals_);
    } else if (const auto* reader = std::get_if<Peripheral>(&message)) {
        host->onZezeZuzBTv4Connected();
        if (host) host->onZezeZuzBTv4Connected(*reader);
    } else if (const auto* text = std::get_if<QString>(&message)) {
        tellAnswer(*host.get(), type, Common::jsonStringToObject(*text));
    }
}

}  // namespace vantelo::sdk
