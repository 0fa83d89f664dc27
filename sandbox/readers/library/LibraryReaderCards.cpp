/*
 * Carries a card through a payment: read-card starts the wait, a swipe answers with encrypted
 * tracks, and an inserted chip card is kept for the commands that follow. A debit runs in steps:
 * begin fills chipTags_, continue yields track and PIN, and complete takes the issuer's answer.
 * Alternatively the phone talks to the chip through passApdu(). The steps share insertedCard_,
 * chipTags_ and the work keys, and the next read-card command forgets the card and its tags.
 */
#include <algorithm>

#include "platform/core/ByteReader.h"
#include "platform/core/Random.h"
#include "sandbox/readers/library/LibraryReader.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

constexpr std::uint8_t kPinKey = 0x11, kDataKey = 0x13;
constexpr std::uint16_t kBegin = 0x0000, kContinue = 0x0001, kComplete = 0x0100;

constexpr std::uint32_t kDebitTags[] = {0x5A,   0x82,   0x84,   0x95,   0x9A,   0x9C,   0x5F2A, 0x9F02, 0x9F03, 0x9F09,
                                        0x9F10, 0x9F1A, 0x9F26, 0x9F27, 0x9F33, 0x9F34, 0x9F36, 0x9F37, 0x9F41};
constexpr std::uint32_t kCompletionTags[] = {0x95, 0x9F36, 0x9F27, 0x9F26, 0x9F10};

// Reads packed decimal: 00 00 00 01 23 45 becomes "000000012345" and so 12345 fen. A hex letter
// among the digits yields nothing.
std::optional<std::int64_t> fenOf(ByteView packed) {
    bool isNumber = false;
    const std::int64_t fen = QByteArray::fromStdString(toHex(packed)).toLongLong(&isNumber);
    return isNumber ? std::optional(fen) : std::nullopt;
}

Bytes objects(const Tags& values, std::span<const std::uint32_t> tags) {
    Bytes all;
    for (const std::uint32_t tag : tags) append(all, tlv(tag, values.at(tag)));
    return all;
}

// A T=0 chip first tells the length of its data: 6Cxx asks for the command again, 61xx for GET RESPONSE.
Bytes wholeResponse(ChipCard& chip, ByteView command) {
    const Bytes response = chip.respond(command);
    // Only a bare two-byte status can ask for a second exchange. The test for an empty command
    // keeps size() - 1 below from wrapping round.
    if (response.size() != 2 || command.empty()) return response;
    // The expected length is the last byte of the command: if 00 B2 01 0C 00 is answered by 6C 1A,
    // the chip next gets 00 B2 01 0C 1A.
    if (response[0] == 0x6C) return chip.respond(concat(command.first(command.size() - 1), response[1]));
    if (response[0] == 0x61) return chip.respond(concat("00 C0 00 00"_hex, response[1]));
    return response;
}

}  // namespace

void LibraryReader::readCard(const Bytes& body) {
    // The old state goes before the body is checked, so even a refused command ends a wait and
    // forgets the inserted card.
    stopWaiting();
    insertedCard_.reset();
    chip.reset();
    chipTags_.clear();
    debitedFen_.reset();
    issuerAnswer_ = IssuerAnswer::None;

    ByteReader in(body);
    const std::uint8_t format = in.u8();
    tradeRandom_ = in.bytes(6);
    in.skip(12);
    tradeType_ = in.u8();
    amountFen_ = fenOf(in.take(6));
    in.skip(1);
    // Both keys are required here because trackBlock() and pinBlock() fetch them with at(), which
    // throws if one is missing.
    const bool hasKeys = workKeys_.contains(kPinKey) && workKeys_.contains(kDataKey);
    if (!in.ok() || !in.atEnd() || format != 0x04 || !amountFen_ || !hasKeys) return reply(kReadCard, kRefused);
    if (isBatteryLow) return reply(kReadCard, kBatteryLow);
    waitFor(kReadCard);
}

void LibraryReader::swipe(const Card& card) {
    if (!isWaitingForCard()) return;
    // A chip card that is swiped still delivers its tracks; only the status tells the phone that
    // there is a chip.
    endWait(card.hasChip() ? kChipSwiped : kOk, concat(Bytes(5), trackBlock({card.track2(), card.track3()})));
}

void LibraryReader::insert(const Card& card) {
    if (!isWaitingForCard()) return;
    if (card.hasChip()) chip.emplace(insertedCard_.emplace(card), chipProfile);
    // A card without a chip is not kept, so a debit after it answers kChipFailed.
    endWait(card.hasChip() ? kChipInserted : kSwipeFailed);
}

void LibraryReader::askForPin() {
    if (!hasKeypad() || !workKeys_.contains(kPinKey)) return reply(kPin, kRefused);
    waitFor(kPin);
}

void LibraryReader::enterPin(const std::string& pin) {
    if (isWaitingForPin()) endWait(kOk, waitingFor_ == kPin ? pinBlock(pin) : debitAnswer(pin));
}

void LibraryReader::debit(const Bytes& body) {
    ByteReader in(body);
    const std::uint16_t step = in.u16();
    const ByteView rest = in.rest();
    // Later steps need the tags that begin has stored; without them, or without a card, the debit
    // stops here.
    if (!insertedCard_ || (step != kBegin && chipTags_.empty())) return reply(kDebit, kChipFailed);
    if (step == kBegin && rest.size() == 12) return beginDebit(rest.first(6), rest.last(6));
    if (step == kContinue && rest.empty()) return continueDebit();
    if (step == kComplete && !rest.empty()) return completeDebit(rest);
    reply(kDebit, kRefused);
}

void LibraryReader::beginDebit(ByteView amount, ByteView time) {
    if (hasPendingReversal) return reply(kDebit, kReversalPending);
    const auto fen = fenOf(amount);
    // The time is packed decimal with a two-digit year: 26 01 15 12 30 00 is read as
    // 20260115123000.
    const QDateTime when = QDateTime::fromString(QString::fromStdString("20" + toHex(time)), "yyyyMMddHHmmss");
    if (!fen || !when.isValid()) return reply(kDebit, kRefused);
    debitedFen_ = fen;
    isCardAnswered_ = false;
    chipTags_ = insertedCard_->authorisationRequest(*fen, when);
    reply(kDebit, kOk, concat("02"_hex, objects(chipTags_, kDebitTags)));
}

void LibraryReader::continueDebit() {
    // No reply yet: enterPin(), a cancel or the timeout will answer this command.
    if (hasKeypad() && !insertedCard_->pin.empty()) return waitFor(kDebit);
    reply(kDebit, kOk, debitAnswer(""));
}

// The first "continue" answers the card's data, any later one only the PIN.
Bytes LibraryReader::debitAnswer(const std::string& pin) {
    // The flag is set by the first call and cleared by beginDebit(). A later call without a PIN
    // returns just the two lead bytes.
    if (std::exchange(isCardAnswered_, true))
        return concat(kPinStepLead, pin.empty() ? Bytes() : tlv(0x99, pinBlock(pin)));
    return trackAndPin(pin);
}

void LibraryReader::completeDebit(ByteView answer) {
    const bool isApproved = answer.front() == 0x00;
    issuerAnswer_ = isApproved ? IssuerAnswer::Approve : IssuerAnswer::Decline;
    // In EMV terms 40 marks an approved transaction and 00 a declined one. The other completion
    // tags keep their values from beginDebit().
    chipTags_[0x9F27] = isApproved ? "40"_hex : "00"_hex;
    reply(kDebit, kOk, concat("00"_hex, objects(chipTags_, kCompletionTags)));
}

void LibraryReader::passApdu(ByteView body) {
    if (body.empty() || body.front() != 0x00) return reply(kApdu, kRefused);
    if (!chip) return reply(kApdu, kChipFailed);
    reply(kApdu, kOk, wholeResponse(*chip, body.subspan(1)));
}

// "3B" closes each track, so that the zero fill cannot be taken for digits.
Bytes LibraryReader::trackBlock(std::initializer_list<std::string> tracks) const {
    Bytes block = concat(tradeRandom_, Random::bytes(22).value());
    for (std::string track : tracks) {
        if (track.empty()) continue;
        std::ranges::replace(track, '=', 'D');
        // An odd track needs a filler digit to make whole bytes: "62=25" becomes 62D25, then F and
        // 3B, which gives 62 D2 5F 3B.
        append(block, fromHex(track + (track.size() % 2 ? "F3B" : "3B")).value());
    }
    return encryptEcb(workKeys_.at(kDataKey), padded(block));
}

Bytes LibraryReader::pinBlock(const std::string& pin) const {
    if (pin.empty()) return {};
    // One length byte, the digits, then F up to 16 digits: PIN 1234 gives 04 12 34 FF FF FF FF FF
    // before encryption.
    std::string digits = toHex(bigEndian(pin.size(), 1)) + pin;
    digits.resize(16, 'F');
    return encryptEcb(workKeys_.at(kPinKey), fromHex(digits).value_or(Bytes()));
}

Bytes LibraryReader::trackAndPin(const std::string& pin) const {
    return concat(tlv(0x5F34, chipTags_.at(0x5F34)), tlv(0x57, trackBlock({insertedCard_->track2()})),
                  pin.empty() ? Bytes() : tlv(0x99, pinBlock(pin)));
}

}  // namespace vantelo::sandbox
