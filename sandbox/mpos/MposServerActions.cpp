/*
 * Answers the commands of a simulated payment server, with JSON data or with nullopt as a refusal.
 * State builds up over the session: logIn() opens it, challenge() sets the random bytes that
 * checkReader() wants proven, the proven serial lets issueWorkKeys() make keys, and consume()
 * opens card data and PINs with those keys. numberTrade() must precede a payment, because pay()
 * settles only a numbered trade. takeIcData() and takeSegment() attach further data to a trade.
 */
#include <QJsonArray>
#include <QJsonDocument>

#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"
#include "platform/core/Random.h"
#include "sandbox/mpos/MposServer.h"
#include "sandbox/readers/CardReader.h"
#include "sandbox/readers/library/CardPackage.h"
#include "sandbox/wire/Ciphers.h"
#include "sandbox/wire/WireSecrets.h"

namespace vantelo::sandbox {
namespace {

constexpr std::int64_t kFirstTradeId = 5'000'000'001;
constexpr int kTmkIndex = 4;
constexpr std::size_t kEchoSize = 6, kTrackOffset = 28;

Bytes bytesOf(const QJsonValue& hex) {
    return fromHexText(hex.toString()).value_or(Bytes());
}

Bytes readerKey(const Bytes& root, const QJsonObject& request) {
    // The eight bytes in front let last(8) succeed even for an empty serial. A 12-digit serial is
    // 6 bytes, so two of them stay before it.
    const Bytes serial = concat(Bytes(8), bytesOf(request["device_sn"]));
    return diversify(root, ByteView(serial).last(8));
}

// The card that a swipe's data belongs to, if it was read for this challenge.
const Card* swipedCard(const Bytes& clear, const Bytes& challenge) {
    // The clear data opens with the challenge's first 6 bytes and has its track from byte 28. The
    // size is tested first, since first() and subspan() need that many bytes.
    if (clear.size() < kTrackOffset || !toHex(challenge).starts_with(toHex(ByteView(clear).first(kEchoSize))))
        return nullptr;
    const std::string track = toHex(ByteView(clear).subspan(kTrackOffset));
    return cards::find(track.substr(0, track.find('D')));
}

// The card that a debit's data objects name.
const Card* insertedCard(const Bytes& data) {
    // The tags start after one leading byte. Tag 5A holds the card number, two digits a byte, with
    // an F to fill up an odd count: 12 34 5F looks up 12345.
    const auto tags = data.empty() ? std::nullopt : parseTags(ByteView(data).subspan(1));
    if (!tags || !tags->contains(0x5A)) return nullptr;
    const std::string pan = toHex(tags->at(0x5A));
    return cards::find(pan.substr(0, pan.find('F')));
}

}  // namespace

void MposServer::addActions() {
    using Action = Data (MposServer::*)(const QJsonObject&);
    const std::map<std::uint16_t, Action> actions = {
        {0x0101, &MposServer::logIn},     {0x0201, &MposServer::checkReader},   {0x0202, &MposServer::challenge},
        {0x0203, &MposServer::proveSelf}, {0x0204, &MposServer::issueWorkKeys}, {0x0301, &MposServer::numberTrade},
        {0x0302, &MposServer::consume},   {0x0306, &MposServer::takeIcData},    {0x0307, &MposServer::consumeDecoded},
    };
    for (const auto& [command, action] : actions) {
        // The action is copied into the handler, because the map ends with this call. A payload
        // that is not a JSON object becomes an empty one, so its fields count as missing.
        on(command, [this, action = action](const Bytes& payload) {
            const bool isAllowed = isLoggedIn_ || action == &MposServer::logIn;
            return isAllowed ? (this->*action)(QJsonDocument::fromJson(toByteArray(payload)).object()) : std::nullopt;
        });
    }
    on(0x0305, [this](const Bytes& payload) { return takeSegment(payload); });
}

MposServer::Data MposServer::logIn(const QJsonObject& request) {
    // Assigned on each attempt, so a failed one also ends an earlier login.
    isLoggedIn_ = request["account"] == kAccount && request["password"] == kPassword;
    return isLoggedIn_ ? Data(QJsonArray{QJsonObject{{"sn", serials::kLibrary}}}) : std::nullopt;
}

MposServer::Data MposServer::challenge(const QJsonObject&) {
    challenge_ = Random::bytes(8).value();
    WireSecrets::note(challenge_);
    return QJsonObject{{"random", hexText(challenge_)}};
}

MposServer::Data MposServer::checkReader(const QJsonObject& request) {
    if (challenge_.empty()) return std::nullopt;
    // The key is derived in two steps: root and serial give the reader's own key, and the
    // challenge ties that to this round. The decrypted proof must be 16 bytes, with the challenge
    // at bytes 6 to 13.
    const Bytes key = diversify(readerKey(library::demoKeys().rootAuth, request), challenge_);
    const Bytes proof = decryptEcb(key, bytesOf(request["encrypted_data"]));
    if (proof.size() != 16 || toBytes(ByteView(proof).subspan(kEchoSize, 8)) != challenge_) return std::nullopt;
    provenSerial_ = request["device_sn"].toString();
    return QJsonObject();
}

MposServer::Data MposServer::proveSelf(const QJsonObject& request) {
    const Bytes proof = encryptEcb(readerKey(library::demoKeys().rootMaster, request), bytesOf(request["random"]));
    return proof.empty() ? std::nullopt : Data(QJsonObject{{"encrypted_data", hexText(proof)}});
}

MposServer::Data MposServer::issueWorkKeys(const QJsonObject& request) {
    if (provenSerial_.isEmpty() || request["device_sn"] != provenSerial_) return std::nullopt;
    const Bytes tmk = readerKey(library::demoKeys().rootTmks[kTmkIndex], request);
    QJsonObject keys{{"tmk_index", kTmkIndex}};
    for (const QString name : {"pin_key", "mac_key", "encrypt_key"}) {
        const Bytes& key = workKeys_[name] = Random::bytes(16).value();
        keys[name + "_data"] = hexText(encryptEcb(tmk, key));
        keys[name + "_checksum"] = hexText(encryptEcb(key, Bytes(8))).left(8);
    }
    return keys;
}

MposServer::Data MposServer::numberTrade(const QJsonObject&) {
    // Ids follow from the count: 5000000001 for the first trade, 5000000002 for the second.
    // Erasing a trade would let an id come up twice.
    const qint64 id = kFirstTradeId + std::ssize(trades);
    trades[id] = {};
    return QJsonObject{{"trade_id", id},
                       {"trade_date", Clock::now().toString("yyyy-MM-dd")},
                       {"trade_time", Clock::now().toString("HH:mm:ss")}};
}

bool MposServer::pay(const QJsonObject& request, const std::string& pan) {
    const auto trade = trades.find(request["trade_id"].toInteger());
    if (trade == trades.end() || trade->second.isPaid || request["account"] != kAccount) return false;
    // Rounded, not cut, because 19.99 times 100 falls just below 1999 in floating point. The whole
    // record is replaced, so icData and signature are empty after payment.
    trade->second = {.isPaid = true, .fen = qRound64(request["amount"].toDouble() * 100), .pan = pan};
    return true;
}

MposServer::Data MposServer::consume(const QJsonObject& request) {
    const Bytes data = bytesOf(request["card_data"]);
    if (data.empty()) return pay(request, "") ? Data(QJsonObject()) : std::nullopt;
    if (workKeys_.empty()) return std::nullopt;

    const bool isChip = request["card_tag"] == 1;
    const Card* card = isChip ? insertedCard(data) : swipedCard(decryptEcb(workKeys_["encrypt_key"], data), challenge_);
    const std::string pinBlock = toHex(decryptEcb(workKeys_["pin_key"], bytesOf(request["pin"])));
    // Skips the block's first byte and takes six digits: 06123456FFFFFFFF gives 123456.
    const std::string pin = pinBlock.empty() ? "" : pinBlock.substr(2, 6);
    // pay() comes last because it marks the trade as paid; a wrong PIN leaves the trade open.
    if (!card || pin != card->pin || !pay(request, card->pan)) return std::nullopt;
    // For a chip: the reader's command that completes the debit, approved.
    return isChip ? QJsonObject{{"consume_data", "010000"}} : QJsonObject();
}

MposServer::Data MposServer::consumeDecoded(const QJsonObject& request) {
    const auto track = openCardPackage(request["track"].toString().toStdString());
    const Card* card = track ? cards::find(track->substr(0, track->find_first_not_of("0123456789"))) : nullptr;
    // An optional without a value differs from any string, so an unreadable PIN package is refused
    // even for a card whose pin is empty.
    if (!card || openCardPackage(request["pin"].toString().toStdString()) != card->pin) return std::nullopt;
    return request["is_cancel"] == 0 && pay(request, card->pan) ? Data(QJsonObject()) : std::nullopt;
}

MposServer::Data MposServer::takeIcData(const QJsonObject& request) {
    if (trades.empty()) return std::nullopt;
    const Bytes& kept = trades.rbegin()->second.icData = bytesOf(request["pos_data"]);
    return QJsonObject{{"recv_size", static_cast<int>(kept.size())}};
}

MposServer::Data MposServer::takeSegment(const Bytes& payload) {
    ByteReader in(payload);
    // The header is 14 bytes: these three numbers, then the trade's id. Exactly size bytes must
    // follow it.
    const std::size_t total = in.u16(), offset = in.u16(), size = in.u16();
    const auto trade = trades.find(static_cast<std::int64_t>(in.bigEndian(8)));
    if (!in.ok() || in.remaining() != size || offset + size > total || trade == trades.end()) return std::nullopt;
    Bytes& image = trade->second.signature;
    if (offset == 0) image.clear();
    // Segments must arrive in order: with 1000 bytes held, the next offset must be 1000. Offset 0
    // starts the image afresh.
    if (offset != image.size()) return std::nullopt;
    append(image, in.rest());
    return QJsonObject{{"recv_size", static_cast<int>(image.size())}};
}

}  // namespace vantelo::sandbox
