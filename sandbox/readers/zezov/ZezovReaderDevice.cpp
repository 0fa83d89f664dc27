#include "sandbox/readers/zezov/ZezovReader.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

constexpr std::uint16_t kPinEntryResult = 0x0106;
constexpr std::uint16_t kEncryptDataResult = 0x0112;

// Tag DF51.
constexpr std::uint8_t kPinEntered = 0, kPinCancelled = 1, kPinTimedOut = 2, kPinBypassed = 4;
// Tags DF54 and DF55.
constexpr std::uint8_t kSettingDone = 0, kSettingUnknown = 1, kSettingMalformed = 2;

// Lengths in answers are packed decimal.
Bytes withLength(std::uint32_t tag, std::uint32_t lengthTag, ByteView value) {
    return concat(tlv(tag, value), tlv(lengthTag, packedDecimal(value.size(), 2)));
}

}  // namespace

// The keypad

void ZezovReader::onStartPinEntry(const Request& request) {
    if (!hasKeypad) return send(request.answerId, {}, false, kNotSupported);
    acknowledge(request, card_.has_value());
    if (card_) begin(Activity::WaitingForPin, request.number(0xDF61), [this] { endPinEntry(kPinTimedOut); });
}

void ZezovReader::enterPin(const std::string& pin) {
    if (!isWaitingForPin()) return;
    if (pin.empty()) return endPinEntry(kPinBypassed);
    endPinEntry(kPinEntered, concat(tlv(0xCE, zezovPinBlock(pin, card_->pan)), tlv(0xDF05, identity()[0xDF05])));
}

void ZezovReader::pressCancel() {
    if (isWaitingForPin()) endPinEntry(kPinCancelled);
}

void ZezovReader::endPinEntry(std::uint8_t status, ByteView more) {
    begin(Activity::None);
    send(kPinEntryResult, concat(tlv(0xDF51, Bytes{status}), more), true);
}

// A script sends what is then keyed in as the amount or the phone number.
void ZezovReader::onKeypadMode(const Request& request) {
    if (!hasKeypad) return send(request.answerId, {}, false, kNotSupported);
    acknowledge(request, true);
}

// The card's interfaces

void ZezovReader::onPowerOnIcc(const Request& request) {
    poweredCard_ = isCardInserted_ ? card_ : std::nullopt;
    if (!poweredCard_) return acknowledge(request, false);
    acknowledge(request, true,
                concat(withLength(0xDF13, 0xDF42, zezovAnswerToReset()), tlv(0xDF06, identity()[0xDF06])));
}

void ZezovReader::onPowerOnNfc(const Request& request) {
    poweredCard_ = nearbyCard;
    if (!poweredCard_) return acknowledge(request, false);
    acknowledge(request, true, withLength(0xDF16, 0xDF42, "0578807002"_hex));
}

void ZezovReader::onPowerOff(const Request& request) {
    acknowledge(request, std::exchange(poweredCard_, std::nullopt).has_value());
}

void ZezovReader::onApdu(const Request& request) {
    if (!poweredCard_) return acknowledge(request, false);
    const bool isContactless = request.has(0xDF17);
    const Bytes response = zezovCardResponse(*poweredCard_, request[isContactless ? 0xDF17 : 0xDF14]);
    acknowledge(request, true, withLength(isContactless ? 0xDF18 : 0xDF15, 0xDF43, response));
}

void ZezovReader::onDiduzApdu(const Request& request) {
    send(request.answerId, isCardInserted_ ? tlv(0xDF2C, zezovCardResponse(*card_, request[0xDF2B])) : Bytes());
}

// Encryption

void ZezovReader::onEncryptPin(const Request& request) {
    const Bytes block = zezovPinBlock(zezovPin(request[0xDF28]), std::string(asText(request[0xDF03])));
    send(request.answerId, concat(tlv(0xCE, block), tlv(0xDF05, identity()[0xDF05])));
}

void ZezovReader::onEncryptData(const Request& request) {
    send(request.answerId);
    send(kEncryptDataResult, concat(tlv(0xDE, "00"_hex), tlv(0xDF1F, encryptCbc(workingKey(), request[0xDF1E])),
                                    tlv(0xDF06, identity()[0xDF06])));
}

void ZezovReader::onInjectSessionKey(const Request& request) {
    const Bytes key = decryptEcb(workingKey(), request[0xDF4A]);
    Bytes checkValue = key.size() == 16 ? encryptEcb(key, Bytes(8)) : Bytes();
    if (!checkValue.empty()) checkValue.resize(3);
    acknowledge(request, !checkValue.empty() && checkValue == request[0xDF4B]);
}

// Maintenance

void ZezovReader::onReadSetting(const Request& request) {
    const Bytes found = listed(request, settings_);
    send(request.answerId, found.empty() ? tlv(0xDF54, Bytes{kSettingUnknown})
                                         : concat(tlv(0xDF54, Bytes{kSettingDone}), tlv(0xE0, found)));
}

void ZezovReader::onUpdateSetting(const Request& request) {
    const bool isKnown =
        std::ranges::all_of(request.tags, [&](const auto& entry) { return settings_.contains(entry.first); });
    const std::uint8_t status = request.tags.empty() ? kSettingMalformed : isKnown ? kSettingDone : kSettingUnknown;
    if (status == kSettingDone)
        for (const auto& [tag, value] : request.tags) settings_[tag] = value;
    send(request.answerId, tlv(0xDF55, Bytes{status}));
}

// It installs nothing, and answers with the length and checksum of what it got.
void ZezovReader::onOta(const Request& request) {
    send(request.answerId, tlv(0xDF30, concat(bigEndian(request.data.size(), 2), zezovCrc8(request.data))));
}

void ZezovReader::onEcho(const Request& request) {
    send(request.answerId, tlv(0xDF45, request[0xDF45]));
}

void ZezovReader::onPrint(const Request& request) {
    append(printed_, request[0xDF1C]);
    send(request.answerId);
}

}  // namespace vantelo::sandbox
