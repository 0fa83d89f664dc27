#include "sandbox/readers/zezov/ZezovSwiper.h"

#include <cmath>

#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"
#include "sandbox/readers/zezov/ZezovFrames.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

enum Id : std::uint8_t {
    kFirmware = 0x00,
    kKsn = 0x02,
    kSwipeWithKeys = 0x07,
    kBattery = 0x09,
    kPinEntry = 0x10,
    kEncrypt = 0x1A,
    kApdu = 0x1B,
    kSwipeWithRandom = 0x1C,
    kPadSwipe = 0x1D,
    kPadSwipeWithAmount = 0x1E,
    kMasterKey = 0x1F,
    kKeyLocation = 0x20,
    kBatchApdu = 0x21,
    kGeneric = 0x22,
    kSetKey = 0x23,
    kKeyPressed = 0x98,
    kPinBlock = 0x99,
    kAcknowledgement = 0xF1,
};
enum Key : std::uint8_t { kDigit = 0x0A, kCancel = 0x0C, kEnter = 0x0D, kEnterAlone = 0x10 };

// ISO 9564 format 0 mixes in the last twelve digits of the card number before its check digit.
Bytes mixedWithPan(Bytes block, std::string_view pan) {
    if (pan.size() < 13) return block;
    const Bytes mask = fromHex("0000" + std::string(pan.substr(pan.size() - 13, 12))).value();
    for (std::size_t i = 0; i < std::min(block.size(), mask.size()); ++i) block[i] ^= mask[i];
    return block;
}

}  // namespace

QString ZezovSwiper::serial() const {
    return hexText(ksn);
}

Bytes ZezovSwiper::sessionKey() const {
    return diversify(masterKey, ByteView(ksn).last(8));
}

void ZezovSwiper::onUnplugged() {
    mode_ = Mode::Idle;
    isAwake_ = false;
    chip_.reset();
}

void ZezovSwiper::onHostTone(const HostTone& tone) {
    const long kilohertz = std::lround(tone.frequency / 1000);
    if (!std::exchange(isAwake_, kilohertz == 1)) return;
    if (kilohertz == 2) reply(kKsn, ksn);
    if (kilohertz == 5) mode_ = Mode::PadSwipe;
    if (kilohertz == 7) mode_ = Mode::Pin;
}

void ZezovSwiper::onHostFrame(const HostFrame& frame) {
    const bool wasAwake = std::exchange(isAwake_, false) || mode_ == Mode::Pin;
    if (!wasAwake || frame.bytes.size() < 5 || zezovCrc8(frame.bytes) != 0) return;
    ByteReader in(ByteView(frame.bytes).first(frame.bytes.size() - 1));
    const std::uint8_t id = in.u8(), length = in.u8();
    const bool hasOwnLength = id == kApdu || id == kBatchApdu || id == kGeneric;
    if (length != (hasOwnLength ? 0xFF : in.remaining()) || in.u16() != 0) return;
    if (Faults::take(faults.refuse)) return acknowledge(false);
    if (id == kGeneric) return onGenericCommand(in.take(in.u16()));
    const ByteView fields = in.rest();
    commands.push_back(concat(id, fields));
    onCommand(id, fields);
}

void ZezovSwiper::onCommand(std::uint8_t id, ByteView fields) {
    ByteReader in(fields);
    switch (id) {
        case kFirmware:
            return reply(id, "02 01 07 0000 2015ABCD"_hex);
        case kKsn:
            return reply(id, ksn);
        case kBattery:
            return reply(id, bigEndian(3950, 2));
        case kSwipeWithKeys:
            return acknowledge(openKeys(fields, 16).has_value(), Mode::Swipe);
        case kSwipeWithRandom:
            return acknowledge(!fields.empty(), Mode::Swipe);
        case kPadSwipeWithAmount:
            in.skip(4);
            [[fallthrough]];
        case kPadSwipe: {
            const std::size_t keyLength = in.u8();
            return acknowledge(openKeys(in.rest(), keyLength).has_value(), Mode::PadSwipe);
        }
        case kPinEntry:
            swipedPan_.clear();
            return acknowledge(true, Mode::Pin);
        case kKeyLocation:
            return acknowledge(mode_ == Mode::Pin && in.u8() != 0, Mode::Pin);
        case kMasterKey: {
            const auto keys = openKeys(concat(1, 0, fields), 16);
            if (keys) masterKey = keys->front();
            return acknowledge(keys.has_value());
        }
        case kSetKey:
            return acknowledge(fields.size() == 1);
        case kEncrypt: {
            const Bytes key = sessionKey();
            return reply(id, concat(padded(ksn), encryptEcb(masterKey, key), encryptEcb(key, padded(fields))));
        }
        case kApdu:
        case kBatchApdu: {
            const ByteView message = in.take(in.u16());
            const std::size_t header = id == kBatchApdu ? 8 : 0;
            if (!chip_ || !in.atEnd() || message.size() < header + 4) return acknowledge(false);
            return reply(id, chipResponse(message.subspan(header)));
        }
        default:
            return acknowledge(false);
    }
}

void ZezovSwiper::onGenericCommand(ByteView body) {
    constexpr std::uint16_t kEncryptData = 2, kMasterKeys = 4;
    ByteReader in(body);
    const std::uint16_t kind = in.u16();
    if (kind == kMasterKeys) {
        commands.push_back(concat(kGeneric, body));
        in.skip(1);
        const std::size_t keyLength = in.u8();
        const auto keys = openKeys(in.rest(), keyLength);
        if (keys && !keys->empty()) masterKey = keys->front();
        return acknowledge(keys.has_value());
    }
    // The records, FF, a count, that many zeros less one, and a CRC.
    const Bytes block = decryptCbc(zezovTransportKey(), in.rest());
    if (kind != kEncryptData || block.empty() || zezovCrc8(block) != 0) return acknowledge(false);
    const std::size_t countAt = asText(block).find_last_not_of('\0', block.size() - 2);
    if (countAt == 0 || countAt > block.size() || block[countAt] != block.size() - countAt - 1)
        return acknowledge(false);
    const ByteView records = ByteView(block).first(countAt - 1);
    commands.push_back(concat(kGeneric, body.first(2), records));
    const Bytes enciphered = encryptCbc(sessionKey(), padded(parseTags(records).value_or(Tags())[0x04]));
    const Bytes data = withZezovCheckByte(concat(0x06, 0x82, littleEndian(enciphered.size(), 2), enciphered));
    answer(withZezovCrc8(concat(kGeneric, 0xFF, bigEndian(data.size() + 2, 2), body.first(2), data)));
}

// Each block is a usage byte, a key under the master key, and the first three or more bytes of its check value.
std::optional<std::vector<Bytes>> ZezovSwiper::openKeys(ByteView countAndBlocks, std::size_t keyLength) const {
    ByteReader in(countAndBlocks);
    std::vector<Bytes> keys(in.u8());
    const std::size_t blockSize = keys.empty() ? 0 : in.remaining() / keys.size();
    for (std::size_t usage = 0; usage < keys.size(); ++usage) {
        if (in.u8() != usage || blockSize < 1 + keyLength + 3) return std::nullopt;
        keys[usage] = decryptEcb(masterKey, in.take(keyLength));
        const ByteView check = in.take(blockSize - 1 - keyLength);
        if (!asText(encryptEcb(keys[usage], Bytes(8))).starts_with(asText(check))) return std::nullopt;
    }
    return in.ok() && in.atEnd() ? std::optional(keys) : std::nullopt;
}

// The chip knows SELECT of its own application, and nothing else.
Bytes ZezovSwiper::chipResponse(ByteView apdu) const {
    const Bytes aid = chip_->authorisationRequest(0, Clock::now())[0x84];
    if (apdu[1] != 0xA4) return "6D00"_hex;
    if (asText(apdu).find(asText(aid)) == std::string_view::npos) return "6A82"_hex;
    return concat(tlv(0x6F, tlv(0x84, aid)), "9000"_hex);
}

void ZezovSwiper::reply(std::uint8_t id, ByteView data) {
    answer(withZezovCrc8(concat(id, data.size(), data)));
}

void ZezovSwiper::acknowledge(bool isAccepted, Mode next) {
    mode_ = isAccepted ? next : Mode::Idle;
    reply(kAcknowledgement, isAccepted ? "01 00"_hex : "02 31"_hex);
}

// Format 0x51, which can ask for a PIN.
Bytes ZezovSwiper::padSwipePacket(const Card& card) const {
    std::string partialTrack = card.holder + '^' + card.expiry;
    partialTrack.resize(26, '0');
    const std::string digits = card.pan.substr(0, 4) + card.pan.substr(card.pan.size() - 4) + card.expiry;
    return withZezovCrc8(concat(0x51, card.pan.size(), fromHex(digits).value(), asBytes(partialTrack), ksn, 0,
                                card.track2().size(), sealZezovTrack(card.track2(), 64, ByteView(ksn).last(8)),
                                !card.pin.empty()));
}

void ZezovSwiper::swipe(const Card& card) {
    if (!isWaitingForCard()) return;
    swipedPan_ = card.pan;
    answer(std::exchange(mode_, Mode::Idle) == Mode::PadSwipe ? padSwipePacket(card) : zezovSwipePacket(card, ksn));
}

void ZezovSwiper::enterPin(const std::string& pin) {
    if (!isWaitingForPin()) return;
    mode_ = Mode::Idle;
    if (pin.empty()) return reply(kKeyPressed, Bytes{kEnterAlone});
    for (std::size_t i = 0; i < pin.size(); ++i) reply(kKeyPressed, Bytes{kDigit});
    reply(kKeyPressed, Bytes{kEnter});
    std::string digits = toHex(concat(pin.size())) + pin;
    digits.resize(16, 'F');
    reply(kPinBlock, concat(ksn, encryptEcb(sessionKey(), mixedWithPan(fromHex(digits).value(), swipedPan_))));
}

void ZezovSwiper::pressCancel() {
    if (!isWaitingForPin()) return;
    mode_ = Mode::Idle;
    reply(kKeyPressed, Bytes{kCancel});
}

std::string ZezovSwiper::openPinBlock(ByteView epb, std::string_view pan) const {
    const Bytes block = mixedWithPan(decryptEcb(sessionKey(), epb), pan);
    return block.empty() ? "" : toHex(block).substr(2, block[0]);
}

}  // namespace vantelo::sandbox
