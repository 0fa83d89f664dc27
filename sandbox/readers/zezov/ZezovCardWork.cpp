/*
 * Provides the card-side data for ZEZOV readers: times, PINs, masked card data, online
 * authorisation data and canned chip responses. The functions keep no state between calls, and
 * each builds its result from its arguments, constants or random bytes. Card numbers are put out
 * only masked, or mixed into an encrypted PIN block.
 */
#include "sandbox/readers/zezov/ZezovCardWork.h"

#include "platform/core/Random.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

// The hidden digits are F, as is the padding.
Bytes packedMaskedPan(const Card& card) {
    const std::string digits = card.maskedPan('F');
    return fromHex(digits.size() % 2 ? digits + 'F' : digits).value();
}

}  // namespace

QDateTime zezovTime(const QString& digits) {
    return QDateTime::fromString("20" + digits, "yyyyMMddHHmmss");
}

QDateTime zezovTime(ByteView pairs) {
    QString digits;
    // Each byte is a plain number and not packed decimal: 0x1A gives "26", and 5 gives "05".
    for (const int pair : pairs) digits += QString::number(pair).rightJustified(2, '0');
    return zezovTime(digits);
}

std::string zezovPin(ByteView digits) {
    std::string pin;
    for (const std::uint8_t digit : digits) pin += static_cast<char>('0' + digit);
    return pin;
}

Bytes zezovCardData(const Card& card) {
    return concat(tlv(0xC4, packedMaskedPan(card)), tlv(0x5F20, asBytes(card.holder)),
                  tlv(0x5F24, fromHex(card.expiry + "31").value()));
}

Bytes zezovOnlineData(const Card& card, const ZezovTransaction& transaction, ByteView ksn) {
    // The amount and the time must be set, since both are dereferenced unchecked.
    Tags tags = card.authorisationRequest(*transaction.amountFen, *transaction.time, transaction.currency);
    // The track 2 data and the full card number are taken out, and the masked number goes in under
    // 0xC4 instead.
    tags.erase(0x57);
    tags.erase(0x5A);
    tags[0xC0] = toBytes(ksn);
    tags[0xC4] = packedMaskedPan(card);
    Bytes elements;
    for (const auto& [tag, value] : tags) append(elements, tlv(tag, value));
    return tlv(0x70, elements);
}

Bytes zezovAnswerToReset() {
    return "3B6800000073C84012009000"_hex;
}

Bytes zezovCardResponse(const Card& card, ByteView apdu) {
    const Bytes success = "9000"_hex;
    if (apdu.size() < 4) return "6700"_hex;
    switch (apdu[1]) {
        case 0xA4: {
            const Bytes aid = card.isCredit ? "A000000333010102"_hex : "A000000333010101"_hex;
            // The size test comes first so that subspan() stays in range: 5 header bytes and 8 of
            // the name make at least 13.
            const bool isNamed = apdu.size() >= 5 + aid.size() && std::ranges::equal(apdu.subspan(5, aid.size()), aid);
            return isNamed ? concat(tlv(0x6F, tlv(0x84, aid)), success) : "6A82"_hex;
        }
        case 0xB2:
            return concat(tlv(0x70, tlv(0x5F20, asBytes(card.holder))), success);
        case 0x84:
            return concat(Random::bytes(8).value(), success);
        default:
            return "6D00"_hex;
    }
}

Bytes zezovWorkingKey() {
    return "2B7E151628AED2A6 ABF7158809CF4F3C"_hex;
}

Bytes zezovPinBlock(const std::string& pin, const std::string& pan) {
    // The mask uses the last 12 digits before the check digit; the zeros in front let a short
    // number work too. For 1234567890123456 it is 00 00 45 67 89 01 23 45, which turns the block
    // 04 12 34 FF FF FF FF FF of PIN 1234 into 04 12 71 98 76 FE DC BA.
    const std::string account = std::string(13, '0') + pan;
    const Bytes mask = fromHex("0000" + account.substr(account.size() - 13, 12)).value_or(Bytes(8));
    Bytes block =
        concat(bigEndian(pin.size(), 1), fromHex((pin + std::string(14, 'F')).substr(0, 14)).value_or(Bytes(7)));
    for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= mask[i];
    return encryptEcb(zezovWorkingKey(), block);
}

}  // namespace vantelo::sandbox
