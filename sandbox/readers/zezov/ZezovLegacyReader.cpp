/*
 * Plays the reader's side of card detection and the chip dialogue on top of the acknowledged link.
 * Commands go through a table to their handlers, which read their fields from a ByteReader. A card
 * check has to come first, as only a chip card inserted during the wait is kept for the dialogue.
 * From there each answer of the phone is stored in transaction_ and askNext finds the next thing
 * lacking, until the online request goes out and the issuer's answer ends the dialogue.
 */
#include "sandbox/readers/zezov/ZezovLegacyReader.h"

#include "platform/core/QtBytes.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"

namespace vantelo::sandbox {
namespace {

constexpr std::uint8_t kStartEmvWithData = 0x87;

// The reader's own messages.
constexpr std::uint8_t kRequestAmount = 0x05, kRequestApplication = 0x07, kRequestPin = 0x0B,
                       kRequestConnectivity = 0x0D, kRequestOnline = 0x0F, kTransactionResult = 0x11, kBatchData = 0x15,
                       kReversalData = 0x19, kRequestConfirmation = 0x25, kCardData = 0x2D, kRequestIdentity = 0x45,
                       kCardStatus = 0x7B, kRequestTime = 0x81;

constexpr std::uint8_t kNoCard = 0, kInserted = 1, kNotAChip = 2, kBadSwipe = 3, kSwiped = 4;
// Neither value can be a PIN digit, so the first byte alone tells these cases apart.
constexpr std::uint8_t kPinCancelled = 0xFE, kPinBypassed = 0xFF;
constexpr int kDefaultCardWait = 120;
// The amount data is 6 bytes of amount, 6 that are skipped, 2 of currency and 1 of type, as
// noteAmount reads them.
constexpr std::size_t kAmountDataSize = 15, kTimeSize = 6, kNameSize = 40;

std::int64_t decimal(ByteView packed) {
    // Packed digits read the same in hexadecimal text: 00 00 00 01 23 45 becomes 12345. Text with
    // a digit above 9 does not convert and gives 0.
    return hexText(packed).toLongLong();
}

}  // namespace

ZezovLegacyReader::ZezovLegacyReader(SandboxAudioJack& jack, QString serial)
    : ZezovLegacyLink(jack), serial_(std::move(serial)) {}

// Gives null for a command that has no handler, which knows turns into a refusal.
ZezovLegacyReader::Handler ZezovLegacyReader::handlerOf(std::uint8_t command) {
    using R = ZezovLegacyReader;
    static const std::map<std::uint8_t, Handler> handlers = {
        {0x04, &R::onAmount},        {0x06, &R::onApplication},  {0x08, &R::onGetDeviceInfo},
        {0x0A, &R::onPin},           {0x0C, &R::onConnectivity}, {0x12, &R::onOnlineResult},
        {0x24, &R::onConfirmation},  {0x26, &R::onPowerOnIcc},   {0x28, &R::onPowerOffIcc},
        {0x2A, &R::onGetKsn},        {0x2C, &R::onGetCardData},  {0x36, &R::onPowerOnNfc},
        {0x38, &R::onPowerOffNfc},   {0x3C, &R::onReadFelica},   {0x3E, &R::onNfcExchange},
        {0x40, &R::onEncryptPin},    {0x42, &R::onEncryptData},  {0x44, &R::onIdentity},
        {0x46, &R::onUpdateSetting}, {0x48, &R::onReadSetting},  {0x76, &R::onExchangeApdu},
        {0x78, &R::onApdu},          {0x7A, &R::onCheckCard},    {0x7E, &R::onCancelCheckCard},
        {0x80, &R::onTime},          {0x86, &R::onStartEmv},     {0x87, &R::onStartEmvWithData},
    };
    return handlers.contains(command) ? handlers.at(command) : nullptr;
}

bool ZezovLegacyReader::knows(std::uint8_t command) const {
    return handlerOf(command) && (command != kStartEmvWithData || knowsStartWithData);
}

void ZezovLegacyReader::onCommand(std::uint8_t command, ByteView data) {
    ByteReader in(data);
    if (const Handler handler = handlerOf(command)) (this->*handler)(in);
}

// The phone never cancels a dialogue that it has left.
void ZezovLegacyReader::onRestart() {
    // transaction_ is kept, so it can still be read after a restart; beginDialogue is what clears
    // it.
    stopWaitingForCard();
    insertedCard_.reset();
    isInDialogue_ = isIccPowered_ = isNfcPowered_ = false;
}

// Waiting for a card

void ZezovLegacyReader::onCheckCard(ByteReader& in) {
    // A new check drops the card and the dialogue of the one before.
    onRestart();
    in.skip(1);
    // Data that ends after the skipped byte means 120 seconds; otherwise the next two bytes are
    // the wait in seconds.
    const std::chrono::seconds wait(in.atEnd() ? kDefaultCardWait : in.u16());
    isWaitingForCard_ = true;
    if (endsCardWait) cardWait_ = RunLoop::named("sandbox").after(*this, wait, [this] { endCardWait(kNoCard); });
}

void ZezovLegacyReader::swipe(const Card& card) {
    endCardWait(kSwiped, zezovSwipePacket(card));
}

void ZezovLegacyReader::swipeBadly() {
    endCardWait(kBadSwipe);
}

void ZezovLegacyReader::insert(const Card& card) {
    // This has to come before endCardWait, which clears isWaitingForCard_. A card without a chip
    // is reported but not kept.
    if (isWaitingForCard_ && card.hasChip()) insertedCard_ = card;
    endCardWait(card.hasChip() ? kInserted : kNotAChip);
}

void ZezovLegacyReader::stopWaitingForCard() {
    isWaitingForCard_ = false;
    cardWait_.cancel();
}

void ZezovLegacyReader::endCardWait(std::uint8_t status, ByteView more) {
    // Only the first event of a wait is reported. A second swipe, or one that nobody waits for,
    // says nothing.
    if (!isWaitingForCard_) return;
    stopWaitingForCard();
    say(kCardStatus, concat(status, more));
}

void ZezovLegacyReader::onGetCardData(ByteReader&) {
    // Without a chip card the answer is a single empty message, with no piece numbers.
    insertedCard_ ? sayInPieces(kCardData, zezovCardData(*insertedCard_)) : say(kCardData);
}

// The chip dialogue. It has no time-out, as the phone may never bring the issuer's answer.

void ZezovLegacyReader::beginDialogue() {
    transaction_ = {};
    chipData_.clear();
    isConnected_ = false;
    isInDialogue_ = insertedCard_.has_value();
    // With no card the result is said at once, and the askNext that follows in the callers does
    // nothing.
    if (!isInDialogue_) endDialogue(Outcome::Terminated);
}

void ZezovLegacyReader::onStartEmv(ByteReader&) {
    beginDialogue();
    askNext();
}

void ZezovLegacyReader::onStartEmvWithData(ByteReader& in) {
    // The fields must be filled after this call, as it empties transaction_.
    beginDialogue();
    in.skip(2);
    transaction_.time = zezovTime(in.take(kTimeSize));
    // A zero here means that no amount follows, and askNext will ask for it.
    if (in.u8() != 0) noteAmount(in);
    askNext();
}

void ZezovLegacyReader::onTime(ByteReader& in) {
    transaction_.time = zezovTime(in.rest());
    askNext();
}

void ZezovLegacyReader::noteAmount(ByteReader& in) {
    transaction_.amountFen = decimal(in.take(6));
    in.skip(6);
    transaction_.currency = decimal(in.take(2));
    transaction_.type = in.u8();
}

void ZezovLegacyReader::onAmount(ByteReader& in) {
    if (in.remaining() != kAmountDataSize) return endDialogue(Outcome::Cancelled);
    noteAmount(in);
    askNext();
}

void ZezovLegacyReader::onApplication(ByteReader& in) {
    const std::size_t number = in.u8();
    // The phone counts from 1. With two applications, 2 selects index 1, while 0 and 3 cancel the
    // dialogue.
    if (number == 0 || number > applications.size()) return endDialogue(Outcome::Cancelled);
    transaction_.application = number - 1;
    askNext();
}

void ZezovLegacyReader::onPin(ByteReader& in) {
    if (in.peek() == kPinCancelled) return endDialogue(Outcome::Cancelled);
    // A bypassed PIN is stored as empty text rather than left unset, or askNext would ask for it
    // again. Looking with peek leaves the first digit in place for rest.
    transaction_.pin = in.peek() == kPinBypassed ? "" : zezovPin(in.rest());
    askNext();
}

void ZezovLegacyReader::noteYes(ByteReader& in, bool& answer) {
    // Zero means yes. The flag must be set before askNext runs, or the same question would be
    // asked again.
    answer = in.peek() == 0;
    answer ? askNext() : endDialogue(Outcome::Cancelled);
}

// Asks one question and returns; the handler of the answer calls it again. An answer outside a
// dialogue therefore leads to no question, and an invalid time is simply asked for once more.
void ZezovLegacyReader::askNext() {
    if (!isInDialogue_) return;
    if (!transaction_.time || !transaction_.time->isValid()) return say(kRequestTime);
    if (!transaction_.amountFen) return say(kRequestAmount);
    if (applications.size() > 1 && !transaction_.application) return askForApplication();
    if (!transaction_.pin) return say(kRequestPin);
    if (asksForIdentity && !transaction_.isIdentified)
        return say(kRequestIdentity, tlv(0x5F20, asBytes(insertedCard_->holder)));
    if (!transaction_.isConfirmed) return say(kRequestConfirmation);
    if (asksForConnectivity && !isConnected_) return say(kRequestConnectivity);
    // Kept so that the request can be repeated unchanged, and so that onOnlineResult can tell that
    // one was made.
    chipData_ = zezovOnlineData(*insertedCard_, transaction_, ksn(2));
    goOnline();
}

// The first piece has no name.
void ZezovLegacyReader::askForApplication() {
    // Two applications make three pieces, with applications[0] in piece 2 and applications[1] in
    // piece 3. The phone still answers with 1 or 2, not with the piece number.
    const std::size_t count = applications.size() + 1;
    say(kRequestApplication, concat(count, 1));
    for (std::size_t number = 2; number <= count; ++number) {
        Bytes name = toBytes(asBytes(applications[number - 2]));
        // Longer names are cut and shorter ones filled with zeros, so each takes 40 bytes.
        name.resize(kNameSize);
        say(kRequestApplication, concat(count, number, name));
    }
}

void ZezovLegacyReader::goOnline() {
    sayChipData(kRequestOnline);
}

void ZezovLegacyReader::sayChipData(std::uint8_t id) {
    if (!wrapsChipData) return sayInPieces(id, chipData_);
    // The CRC covers 61, the length and the data, but not the leading FF. Ten bytes of data become
    // 15 before they are cut into pieces.
    sayInPieces(id, concat(0xFF, withZezovCrc8(concat(0x61, bigEndian(chipData_.size(), 2), chipData_))));
}

void ZezovLegacyReader::onOnlineResult(ByteReader& in) {
    if (!isInDialogue_ || chipData_.empty()) return;
    // Tags that cannot be parsed count like a missing 8A: the code is empty, which leads to
    // reversal data and a declined result. A code such as 05 is declined without any chip data.
    const std::string code(asText(parseTags(in.rest()).value_or(Tags())[0x8A]));
    transaction_.responseCode = code;
    if (code == "00") sayChipData(kBatchData);
    if (code.empty()) sayChipData(kReversalData);
    endDialogue(code == "00" ? Outcome::Approved : Outcome::Declined);
}

void ZezovLegacyReader::endDialogue(Outcome outcome) {
    isInDialogue_ = false;
    // This queues behind any chip data, so the phone hears the result last. The card stays
    // inserted, and another dialogue may start without a new check.
    say(kTransactionResult, {static_cast<std::uint8_t>(outcome)});
}

}  // namespace vantelo::sandbox
