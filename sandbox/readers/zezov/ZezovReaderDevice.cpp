#include "platform/core/Random.h"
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

// ISO 9564-1 format 0.
Bytes pinBlock(const std::string& pin, const std::string& pan) {
    const std::string account = std::string(13, '0') + pan;
    const Bytes mask = fromHex("0000" + account.substr(account.size() - 13, 12)).value_or(Bytes(8));
    Bytes block =
        concat(bigEndian(pin.size(), 1), fromHex((pin + std::string(14, 'F')).substr(0, 14)).value_or(Bytes(7)));
    for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= mask[i];
    return encryptEcb(ZezovReader::workingKey(), block);
}

// The little of ISO 7816-4 that the card knows: SELECT, READ RECORD and GET CHALLENGE.
Bytes respond(const Card& card, ByteView apdu) {
    const Bytes success = "9000"_hex;
    if (apdu.size() < 4) return "6700"_hex;
    switch (apdu[1]) {
        case 0xA4: {
            const Bytes aid = card.isCredit ? "A000000333010102"_hex : "A000000333010101"_hex;
            const bool isNamed = apdu.size() >= 5 + aid.size() && std::ranges::equal(apdu.subspan(5, aid.size()), aid);
            return isNamed ? concat(tlv(0x6F, tlv(0x84, aid)), success) : "6A82"_hex;
        }
        case 0xB2:
            return concat(tlv(0x70, tlv(0x5F20, asBytes(card.holder))), success);
        case 0x84:
            return concat(Random::bytes(8), success);
        default:
            return "6D00"_hex;
    }
}

// Lengths in answers are packed decimal.
Bytes withLength(std::uint32_t tag, std::uint32_t lengthTag, ByteView value) {
    return concat(tlv(tag, value), tlv(lengthTag, packedDecimal(value.size(), 2)));
}

}  // namespace

Bytes ZezovReader::workingKey() {
    return "2B7E151628AED2A6 ABF7158809CF4F3C"_hex;
}

// The keypad

void ZezovReader::onStartPinEntry(const Request& request) {
    if (!hasKeypad) return send(request.answerId, {}, false, kNotSupported);
    acknowledge(request, card_.has_value());
    if (card_) begin(Activity::WaitingForPin, request.number(0xDF61), [this] { endPinEntry(kPinTimedOut); });
}

void ZezovReader::enterPin(const std::string& pin) {
    if (!isWaitingForPin()) return;
    if (pin.empty()) return endPinEntry(kPinBypassed);
    endPinEntry(kPinEntered, concat(tlv(0xCE, pinBlock(pin, card_->pan)), tlv(0xDF05, identity()[0xDF05])));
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
                concat(withLength(0xDF13, 0xDF42, "3B6800000073C84012009000"_hex), tlv(0xDF06, identity()[0xDF06])));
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
    const Bytes response = respond(*poweredCard_, request[isContactless ? 0xDF17 : 0xDF14]);
    acknowledge(request, true, withLength(isContactless ? 0xDF18 : 0xDF15, 0xDF43, response));
}

void ZezovReader::onDiduzApdu(const Request& request) {
    send(request.answerId, isCardInserted_ ? tlv(0xDF2C, respond(*card_, request[0xDF2B])) : Bytes());
}

// Encryption

void ZezovReader::onEncryptPin(const Request& request) {
    const Bytes block = pinBlock(pinOf(request), std::string(asText(request[0xDF03])));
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
