#include "platform/core/QtBytes.h"
#include "sandbox/readers/zezov/ZezovLegacyReader.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

constexpr std::uint8_t kDeviceInfo = 0x09, kIccPoweredOn = 0x27, kIccPoweredOff = 0x29, kKsn = 0x2B,
                       kNfcPoweredOn = 0x37, kNfcPoweredOff = 0x39, kNfcData = 0x3B, kFelicaData = 0x3D,
                       kPinBlock = 0x41, kCipherText = 0x43, kSettingUpdated = 0x47, kSettingValue = 0x49,
                       kExchangedApdu = 0x77, kApduResponse = 0x79;

constexpr std::uint8_t kSettingDone = 0, kSettingUnknown = 1, kSettingMalformed = 2;
constexpr std::uint8_t kBatchEntry = 0x21;
constexpr std::size_t kShortSerialSize = 10, kCipherBlock = 8;
// In place of an APDU's length: it is padded.
constexpr int kPadded = 0x8000;

Bytes withLength(ByteView value) {
    return concat(bigEndian(value.size(), 2), value);
}

// A count, then the digits packed into a field of the given size.
std::string countedDigits(ByteReader& in, std::size_t fieldSize) {
    const std::size_t count = in.u8();
    return in.hex(fieldSize).substr(0, count);
}

}  // namespace

// Who it is

Bytes ZezovLegacyReader::ksn(std::uint8_t key) {
    return concat("FFFF2015"_hex, key, "0002E00001"_hex);
}

// For PIN, tracks and chip; then the processor's own number.
Bytes ZezovLegacyReader::keySerials() const {
    return concat(ksn(1), ksn(0), ksn(2), "32FF6A064E42373019480743"_hex);
}

// Once in a fixed field, and once behind its length.
Bytes ZezovLegacyReader::cardSerial() const {
    const Bytes whole = fromHexText(serial_ + "E00001").value_or(Bytes());
    Bytes fixed = whole;
    fixed.resize(kShortSerialSize);
    return concat(fixed, whole.size(), whole);
}

// A model for tracks 2 and 3 with a contactless field: hardware 1.4, boot loader 2.05, firmware 8.4.A.01.
void ZezovLegacyReader::onGetDeviceInfo(ByteReader&) {
    say(kDeviceInfo, concat("00 17 01 04 02 05 08 04"_hex, isCharging, isCharging, bigEndian(batteryLevel, 2), 'A',
                            0x10, keySerials(), Bytes(8), cardSerial(), 0x01));
}

void ZezovLegacyReader::onGetKsn(ByteReader&) {
    say(kKsn, concat(keySerials(), cardSerial()));
}

// Encryption

void ZezovLegacyReader::onEncryptPin(ByteReader& in) {
    in.skip(1);
    const std::string pan = countedDigits(in, 10), pin = countedDigits(in, 6);
    say(kPinBlock, concat(ksn(1), zezovPinBlock(pin, pan)));
}

void ZezovLegacyReader::onEncryptData(ByteReader& in) {
    in.skip(1);
    const std::uint8_t count = in.u8(), number = in.u8();
    if (number == 1) cipherChain_.clear();
    const Bytes cipher = encryptCbc(zezovWorkingKey(), in.rest(), cipherChain_);
    if (!cipher.empty()) cipherChain_ = toBytes(ByteView(cipher).last(kCipherBlock));
    say(kCipherText, withZezovCheckByte(concat(count, number, number == 1 ? ksn(2) : Bytes(), cipher)));
}

// The card's interfaces

void ZezovLegacyReader::onPowerOnIcc(ByteReader&) {
    isIccPowered_ = insertedCard_.has_value();
    say(kIccPoweredOn, isIccPowered_ ? withZezovCheckByte(concat(ksn(2), withLength(zezovAnswerToReset()))) : Bytes());
}

void ZezovLegacyReader::onPowerOffIcc(ByteReader&) {
    say(kIccPoweredOff, {!std::exchange(isIccPowered_, false)});
}

void ZezovLegacyReader::onApdu(ByteReader& in) {
    if (!isIccPowered_) return say(kApduResponse);
    const bool isPadded = in.u16() == 0;
    const Bytes response = zezovCardResponse(*insertedCard_, in.rest());
    sayInPieces(kApduResponse,
                withZezovCheckByte(concat(bigEndian(isPadded ? kPadded : response.size(), 2), response)));
}

// A batch entry has a key index and a date before its APDU, and its answer one more byte at the end.
void ZezovLegacyReader::onExchangeApdu(ByteReader& in) {
    in.skip(1);
    const std::uint8_t kind = in.u8();
    in.skip(kind == kBatchEntry ? 13 : 5);
    const Bytes response = insertedCard_ ? zezovCardResponse(*insertedCard_, in.rest()) : Bytes();
    say(kExchangedApdu, withZezovCheckByte(concat(kind, response.size(), response, Bytes(kind == kBatchEntry))));
}

void ZezovLegacyReader::onPowerOnNfc(ByteReader&) {
    isNfcPowered_ = nearbyCard.has_value();
    say(kNfcPoweredOn, isNfcPowered_ ? withLength("0578807002"_hex) : Bytes());
}

void ZezovLegacyReader::onPowerOffNfc(ByteReader&) {
    say(kNfcPoweredOff, Bytes(std::exchange(isNfcPowered_, false)));
}

void ZezovLegacyReader::onNfcExchange(ByteReader& in) {
    in.skip(3);
    sayOnce(kNfcData, isNfcPowered_ && nearbyCard ? withLength(zezovCardResponse(*nearbyCard, in.rest())) : Bytes(1));
}

// No bank card is of that kind.
void ZezovLegacyReader::onReadFelica(ByteReader&) {
    sayOnce(kFelicaData, withZezovCheckByte("000101"_hex));
}

// Settings

void ZezovLegacyReader::onReadSetting(ByteReader& in) {
    in.skip(1);
    const auto found = settings_.find(in.bigEndian(in.remaining()));
    say(kSettingValue, found == settings_.end() ? Bytes{kSettingUnknown} : concat(kSettingDone, found->second));
}

void ZezovLegacyReader::onUpdateSetting(ByteReader& in) {
    in.skip(1);
    const Tags values = parseTags(in.rest()).value_or(Tags());
    if (values.size() != 1) return say(kSettingUpdated, {kSettingMalformed});
    const auto& [tag, value] = *values.begin();
    if (!settings_.contains(tag)) return say(kSettingUpdated, {kSettingUnknown});
    settings_[tag] = value;
    say(kSettingUpdated, {kSettingDone});
}

}  // namespace vantelo::sandbox
