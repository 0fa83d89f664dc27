#include "sdk/Controllers/ZezeZuzController.h"

#include "platform/core/Configuration.h"
#include "platform/core/QtBytes.h"
#include "platform/core/Shared.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Json.h"
#include "sdk/Constants.h"

namespace vantelo::sdk {
namespace {

using businesslib::Json;

const auto kWorkingKey = textSetting("library/encWorkingKey", "[[:xdigit:]]{32}");
const auto kRandomNumber = textSetting("library/randomNumber", "[[:xdigit:]]{16}");

enum Kind { kInteger, kText };

// A member of a request, and the key under which the caller gives it.
struct Parameter {
    const char* member;
    const char* key;
    Kind kind;
};

constexpr Parameter kEmvParameters[] = {
    {"check_card_timeout", "checkCardTimeout", kInteger},
    {"set_amount_timeout", "setAmountTimeout", kInteger},
    {"select_application_timeout", "selectApplicationTimeout", kInteger},
    {"pin_entry_timeout", "pinEntryTimeout", kInteger},
    {"online_process_timeout", "onlineProcessTimeout", kInteger},
    {"final_confirm_timeout", "finalConfirmTimeout", kInteger},
    {"emv_option", "emvOption", kInteger},
    {"order_id", "orderId", kText},
    {"random_number", "randomNumber", kText},
    {"enc_pin_key", "encPinKey", kText},
    {"enc_data_key", "encDataKey", kText},
    {"enc_mac_key", "encMacKey", kText},
    {"terminal_time", "terminalTime", kText},
    {"check_card_mode", "checkCardMode", kInteger},
};

constexpr Parameter kPinParameters[] = {
    {"pin_entry_timeout", "pinEntryTimeout", kInteger},
    {"random_number", "randomNumber", kText},
    {"enc_pin_key", "encPinKey", kText},
    {"enc_data_key", "encDataKey", kText},
    {"enc_mac_key", "encMacKey", kText},
};

constexpr Parameter kEncryptionParameters[] = {
    {"data", "data", kText},
    {"encryption_method", "encryptionMethod", kInteger},
    {"encryption_key_source", "encryptionKeySource", kInteger},
    {"encryption_padding_method", "encryptionPaddingMethod", kInteger},
    {"initial_vector", "initialVector", kText},
    {"random_number", "randomNumber", kText},
    {"enc_working_key", "encWorkingKey", kText},
    {"kcv_of_working_key", "kcvOfWorkingKey", kText},
    {"mac_length", "macLength", kInteger},
};

// What the caller leaves out is 0 or the empty text.
Json objectOf(std::span<const Parameter> parameters, const QVariantMap& given) {
    Json object = Json::object();
    for (const auto& [member, key, kind] : parameters)
        object.add(member, kind == kText ? Json(given[key].toString().toStdString()) : Json(given[key].toInt()));
    return object;
}

QString textOf(const Json& params) {
    return toQString(c_json_to_string(params));
}

}  // namespace

ZezeZuzController& ZezeZuzController::sharedController() {
    static Shared<ZezeZuzController> instance([] { return new ZezeZuzController; });
    return *instance;
}

ZezeZuzController::ZezeZuzController(std::unique_ptr<ZEZOVCtrl> zezovCtrl) : zezovCtrl_(std::move(zezovCtrl)) {
    zezovCtrl_->delegate = this;
}

void ZezeZuzController::getDeviceInfo() {
    zezovCtrl_->exec(MSG_TYPE_GET_DEVICE_INFO);
}

void ZezeZuzController::startEmv(int option) {
    zezovCtrl_->exec(kStartEmv, textOf(Json::object({{"zeze_zuz_emv_option", option}})));
}

void ZezeZuzController::startEmvWithData(const QVariantMap& data) {
    const Json params =
        Json::object({{"zeze_zuz_emv_option", data["emvOption"].toInt()}, {"data", objectOf(kEmvParameters, data)}});
    zezovCtrl_->exec(kStartEmv, textOf(params));
}

bool ZezeZuzController::setAmount(const QString& amount, const QString& cashbackAmount, const QString& currencyCode,
                                  int transactionType, const QStringList& currencyCharacters) {
    const Json params = Json::object({{"amount", Json::fixedPoint(amount.toDouble())},
                                      {"cashback_amount", Json::fixedPoint(cashbackAmount.toDouble())},
                                      {"currency_code", currencyCode.toInt()},
                                      {"transaction_type", transactionType},
                                      {"currency_characters", currencyCharacters.join(',').toStdString()}});
    zezovCtrl_->exec(kSetAmount, textOf(params));
    return true;
}

void ZezeZuzController::startPinEntry() {
    const QString key = kWorkingKey();
    startPinEntry({{"pinEntryTimeout", "60"},
                   {"randomNumber", kRandomNumber()},
                   {"encPinKey", key},
                   {"encDataKey", key},
                   {"encMacKey", key}});
}

void ZezeZuzController::startPinEntry(const QVariantMap& settings) {
    zezovCtrl_->exec(kPinEntry, textOf(objectOf(kPinParameters, settings)));
}

void ZezeZuzController::encryptData(const QString& data) {
    encryptDataWithSettings({{"data", data},
                             {"encryptionKeySource", 1},
                             {"randomNumber", kRandomNumber()},
                             {"encWorkingKey", kWorkingKey()}});
}

void ZezeZuzController::encryptDataWithSettings(const QVariantMap& settings) {
    zezovCtrl_->exec(kEncryptData, textOf(objectOf(kEncryptionParameters, settings)));
}

void ZezeZuzController::scanBTv4(const QStringList& deviceNames, std::optional<int> scanTimeout) {
    QVariantMap params{{"DeviceNames", deviceNames}};
    if (scanTimeout) params["Timeout"] = *scanTimeout;
    zezovCtrl_->exec(ZEZOVCtrl::kScan, params);
}

void ZezeZuzController::connectBTv4withUUID(const QString& identifier, int connectTimeout) {
    zezovCtrl_->exec(ZEZOVCtrl::kConnect, QVariantMap{{"UUID", identifier}, {"Timeout", connectTimeout}});
}

void ZezeZuzController::connectBTv4(const Peripheral& peripheral, int connectTimeout) {
    connectBTv4withUUID(peripheral.identifier, connectTimeout);
}

}  // namespace vantelo::sdk
