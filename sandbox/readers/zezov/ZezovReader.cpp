#include "sandbox/readers/zezov/ZezovReader.h"

#include "platform/core/QtBytes.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"

namespace vantelo::sandbox {
namespace {

// The reader's own messages, each of which the phone acknowledges.
constexpr std::uint16_t kCheckCardResult = 0x0102;
constexpr std::uint16_t kRequestTime = 0x0110;
constexpr std::uint16_t kRequestApplication = 0x020A;
constexpr std::uint16_t kRequestPin = 0x0212;
constexpr std::uint16_t kTransactionResult = 0x0226;
constexpr std::uint16_t kRequestConfirmation = 0x0228;
constexpr std::uint16_t kCardData = 0x0230;
constexpr std::uint16_t kRequestIdentity = 0x0232;
constexpr std::uint16_t kRequestAmount = 0x0240;
constexpr std::uint16_t kLargeEmvData = 0x0248;

constexpr std::uint16_t kStartUpResult = 0x5001;
constexpr std::uint16_t kIdentityAck = 0x022D;

// Tag DF0E of the command, and DF50 of its result.
constexpr int kStripe = 1, kChip = 2;
constexpr std::uint8_t kNoCard = 0, kInserted = 1, kSwiped = 2, kBadSwipe = 254, kNotAChip = 255;

Bytes ascii(std::string_view text) {
    return toBytes(asBytes(text));
}

}  // namespace

ZezovReader::ZezovReader(SandboxAudioJack& jack, QString serial)
    : ZezovChannelReader(jack), serial_(std::move(serial)) {}

std::int64_t ZezovReader::Request::number(std::uint32_t tag) const {
    return hexText((*this)[tag]).toLongLong();
}

// The phone never cancels a dialogue that it has left, so the start-up command does.
void ZezovReader::onStartUp() {
    begin(Activity::None);
    send(kStartUpResult,
         concat(tlv(0xD3, hasKeypad ? "0301"_hex : "0101"_hex), tlv(0xDF3A, bigEndian(receiveBlockSize, 2))));
}

void ZezovReader::onUnplugged() {
    ZezovChannelReader::onUnplugged();
    begin(Activity::None);
    card_ = poweredCard_ = std::nullopt;
    isCardInserted_ = false;
}

void ZezovReader::onCommand(std::uint16_t id, ByteView data) {
    using R = ZezovReader;
    static const std::map<std::uint16_t, void (R::*)(const Request&)> handlers = {
        {0x8000, &R::onGetInfo},
        {0x8238, &R::onGetInfo},
        {0x8100, &R::onCheckCard},
        {0x8010, &R::onCancel},
        {0x822E, &R::onGetCardData},
        {0x8200, &R::onStartEmv},
        {0x8114, &R::onDialogueAnswer},
        {0x8206, &R::onDialogueAnswer},
        {0x820C, &R::onDialogueAnswer},
        {0x8214, &R::onDialogueAnswer},
        {0x822A, &R::onDialogueAnswer},
        {0x822C, &R::onDialogueAnswer},
        {0x8218, &R::onOnlineResult},
        {0x8104, &R::onStartPinEntry},
        {0x8202, &R::onKeypadMode},
        {0x823A, &R::onKeypadMode},
        {0x8250, &R::onPowerOnIcc},
        {0x8252, &R::onPowerOff},
        {0x8254, &R::onApdu},
        {0x8260, &R::onPowerOnNfc},
        {0x8262, &R::onPowerOff},
        {0x8264, &R::onApdu},
        {0x8234, &R::onDiduzApdu},
        {0x8236, &R::onEncryptPin},
        {0x810E, &R::onEncryptData},
        {0x8306, &R::onInjectSessionKey},
        {0x8270, &R::onReadSetting},
        {0x8272, &R::onUpdateSetting},
        {0x8300, &R::onOta},
        {0x800E, &R::onEcho},
        {0x8108, &R::onPrint},
    };
    const std::uint16_t answerId = (id & 0x7FFF) + 1;
    if (const auto handler = handlers.find(id); handler != handlers.end())
        (this->*handler->second)({data, parseTags(data).value_or(Tags()), answerId});
    else
        send(answerId, {}, false, kNotSupported);
}

void ZezovReader::begin(Activity activity, std::int64_t seconds, Work onTimeout) {
    activity_ = activity;
    deadline_ = onTimeout ? RunLoop::named("sandbox").after(*this, std::chrono::seconds(seconds), onTimeout) : Timer();
}

void ZezovReader::acknowledge(const Request& request, bool isAccepted, ByteView more) {
    send(request.answerId, concat(tlv(0xDE, Bytes{!isAccepted}), more));
}

// Who it is

Tags ZezovReader::identity() const {
    const auto ksn = [](std::uint8_t key) { return concat("FFFF2015"_hex, key, "0001E00001"_hex); };
    return {
        {0xD4, ascii("60")},
        {0xD6, ascii("1.0.4")},
        {0xD7, ascii("5.2.1")},
        {0xD8, "32FF6A064E42"_hex},
        {0xD9, bigEndian(batteryLevel, 2)},
        {0xDA, "00"_hex},
        {0xDB, "00"_hex},
        {0xDF05, ksn(1)},
        {0xDF06, ksn(2)},
        {0xDF07, ksn(0)},
        {0xDF08, ksn(3)},
        {0xDF12, ascii("2.1")},
        {0xDF31, fromHexText(serial_ + "E00001").value_or(Bytes())},
        {0xDF5D, ascii("D1")},
        {0xDF5E, ascii("T1")},
    };
}

// Those of the values that the command's list of tags (DF0A) names.
Bytes ZezovReader::listed(const Request& request, const Tags& values) {
    Bytes elements;
    std::uint32_t tag = 0;
    for (const std::uint8_t byte : request[0xDF0A]) {
        const bool goesOn = tag == 0 ? (byte & 0x1F) == 0x1F : byte & 0x80;
        tag = tag << 8 | byte;
        if (goesOn) continue;
        if (values.contains(tag)) append(elements, tlv(tag, values.at(tag)));
        tag = 0;
    }
    return elements;
}

void ZezovReader::onGetInfo(const Request& request) {
    send(request.answerId, listed(request, identity()));
}

// Waiting for a card

void ZezovReader::onCheckCard(const Request& request) {
    card_.reset();
    isCardInserted_ = false;
    acceptedCards_ = request.number(0xDF0E);
    begin(Activity::WaitingForCard, request.number(0xDF60), [this] { endCardWait(kNoCard); });
    send(request.answerId, tlv(0xDF0E, request[0xDF0E]));
}

void ZezovReader::swipe(const Card& card) {
    if (!isWaitingForCard() || !(acceptedCards_ & kStripe)) return;
    card_ = card;
    endCardWait(kSwiped, tlv(0xDF41, zezovSwipePacket(card)));
}

void ZezovReader::swipeBadly() {
    if (isWaitingForCard()) endCardWait(kBadSwipe);
}

void ZezovReader::insert(const Card& card) {
    if (!isWaitingForCard() || !(acceptedCards_ & kChip)) return;
    if (!card.hasChip()) return endCardWait(kNotAChip);
    card_ = card;
    isCardInserted_ = true;
    endCardWait(kInserted, tlv(0xC4, ascii(card.maskedPan())));
}

void ZezovReader::endCardWait(std::uint8_t status, ByteView more) {
    begin(Activity::None);
    send(kCheckCardResult, concat(tlv(0xDF50, Bytes{status}), more), true);
}

void ZezovReader::onCancel(const Request& request) {
    const bool endsDialogue = activity_ == Activity::ChipDialogue;
    begin(Activity::None);
    acknowledge(request, true, tlv(0xDF59, request[0xDF59]));
    if (endsDialogue) endDialogue(Outcome::Cancelled);
}

void ZezovReader::onGetCardData(const Request& request) {
    send(request.answerId);
    if (!isCardInserted_) return send(kCardData, {}, true);
    send(kCardData, tlv(0xDF46, zezovCardData(*card_)), true);
}

// The chip dialogue. It has no time-out, as the phone may never bring the issuer's answer.

void ZezovReader::onStartEmv(const Request& request) {
    transaction_ = {};
    acknowledge(request, isCardInserted_);
    if (!isCardInserted_) return;
    begin(Activity::ChipDialogue);
    if (request.has(0xDF04)) transaction_.time = zezovTime(request[0xDF04]);
    noteAmount(request);
    askNext();
}

void ZezovReader::noteAmount(const Request& request) {
    if (!request.has(0x9F02)) return;
    transaction_.amountFen = request.number(0x9F02);
    transaction_.currency = request.number(0x5F2A);
    transaction_.type = hexText(request[0x9C]).toInt(nullptr, 16);
}

void ZezovReader::onDialogueAnswer(const Request& request) {
    send(request.answerId);
    noteAmount(request);
    if (activity_ != Activity::ChipDialogue) return;

    if (request.has(0xDF04)) transaction_.time = zezovTime(hexText(request[0xDF04]));
    if (request.has(0xDF24)) transaction_.application = request.number(0xDF24);
    if (request.has(0xDF28)) transaction_.pin = zezovPin(request[0xDF28]);
    if (request.has(0xDE) && request.number(0xDE) != 0) return endDialogue(Outcome::Cancelled);
    if (request.has(0xDE))
        (request.answerId == kIdentityAck ? transaction_.isIdentified : transaction_.isConfirmed) = true;
    askNext();
}

void ZezovReader::askNext() {
    if (!transaction_.time || !transaction_.time->isValid()) return send(kRequestTime, {}, true);
    if (!transaction_.amountFen) return send(kRequestAmount, {}, true);
    if (applications.size() > 1 && !transaction_.application) {
        Bytes names;
        for (const std::string& name : applications) append(names, concat(asBytes(name), 0x00));
        return send(kRequestApplication, tlv(0xDF27, names), true);
    }
    if (!transaction_.pin) return send(kRequestPin, {}, true);
    if (asksForIdentity && !transaction_.isIdentified)
        return send(kRequestIdentity, tlv(0xDF47, tlv(0x5F20, ascii(card_->holder))), true);
    if (!transaction_.isConfirmed) return send(kRequestConfirmation, {}, true);
    goOnline();
}

void ZezovReader::goOnline() {
    chipData_ = zezovOnlineData(*card_, transaction_, identity()[0xDF06]);
    send(kLargeEmvData, tlv(0xDF3B, chipData_), true);
}

void ZezovReader::onOnlineResult(const Request& request) {
    if (activity_ != Activity::ChipDialogue || !transaction_.isConfirmed)
        return send(request.answerId, {}, false, kBadValue);
    send(request.answerId);
    const std::string code(asText(parseTags(request[0xDF3B]).value_or(Tags())[0x8A]));
    transaction_.responseCode = code;
    // What goes to the acquirer's batch; or, when no answer came, what the acquirer has to reverse.
    if (code == "00" || code.empty()) send(kLargeEmvData, tlv(code.empty() ? 0xDF3D : 0xDF3C, chipData_), true);
    endDialogue(code == "00" ? Outcome::Approved : Outcome::Declined);
}

void ZezovReader::endDialogue(Outcome outcome) {
    begin(Activity::None);
    send(kTransactionResult, tlv(0xDF2A, Bytes{static_cast<std::uint8_t>(outcome)}), true);
}

}  // namespace vantelo::sandbox
