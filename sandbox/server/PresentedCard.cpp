/*
 * Opens what the different readers send, each in its own encoding, and judges it against the known
 * cards. presentCard finds the card, opens the PIN, checks the entry mode and gathers the
 * evidence, which goes to the stripe or the chip judge. Parts that do not open are passed on as
 * missing, and the judges compare them as empty. The PIN is compared last.
 */
#include "sandbox/server/PresentedCard.h"

#include <algorithm>

#include "platform/core/QtBytes.h"
#include "sandbox/readers/aldun/AldunTracks.h"
#include "sandbox/readers/library/CardPackage.h"
#include "sandbox/readers/zezov/ZezovSwipe.h"
#include "sandbox/server/AppServer.h"

namespace vantelo::sandbox {
namespace {

constexpr std::uint32_t kAmountTag = 0x9F02;
constexpr std::uint32_t kCryptogramTag = 0x9F26;

// What a reader sent besides number and PIN, opened. A part that does not open is missing.
struct Evidence {
    std::optional<std::string> track2;
    std::optional<Tags> chipData;
};

// A library reader's package or the phone's DES text; empty for no PIN.
std::optional<std::string> openSecret(const QString& readerKind, const QString& text) {
    // Nothing returned means the text did not open, which is different from empty text for no PIN.
    // An orvek package is opened even when the text is empty.
    if (readerKind == u"orvek") return openCardPackage(text.toStdString());
    if (text.isEmpty()) return "";
    const QString clear = AppServer::decipher(text);
    return clear.isEmpty() ? std::nullopt : std::optional(clear.toStdString());
}

std::optional<Tags> tagsOfHex(const std::string& hex) {
    const std::optional<Bytes> bytes = fromHex(hex);
    return bytes ? parseTags(*bytes) : std::nullopt;
}

// Lines of "tag:value". Those with a name in the place of the tag repeat what the others say.
Tags tagsOfLines(const QString& lines) {
    // The line "9F02:000000010000" becomes six bytes under tag 0x9F02. If a tag comes twice, the
    // later line wins, and a value that is not hex is kept as empty bytes.
    Tags tags;
    for (const QString& line : lines.split('\n')) {
        bool isTag = false;
        const std::uint32_t tag = line.section(':', 0, 0).toUInt(&isTag, 16);
        if (isTag) tags[tag] = fromHexText(line.section(':', 1)).value_or(Bytes());
    }
    return tags;
}

Evidence evidenceOf(const QJsonObject& params, const QString& field55Key) {
    const QString kind = params["noUsing20"].toString();
    const QString track2 = params["track2"].toString();
    const std::string field55 = params[field55Key].toString().toStdString();
    if (kind == u"orvek")
        return {openCardPackage(track2.toStdString()), tagsOfHex(openCardPackage(field55).value_or(""))};
    // This reader sends track and tags in one text, so the same lines are read twice and the field
    // 55 key is not used.
    if (kind == u"zezov")
        return {openZezovTrack(track2.toStdString(), params["randomkey"].toString().toStdString()),
                tagsOfLines(track2)};
    const std::optional<AldunTracks> tracks = decipherAldunTracks(track2);
    // An unknown kind of reader, or tracks that do not open, leaves both parts missing.
    if (kind != u"aldun" || !tracks) return {};
    return {tracks->track2, tagsOfHex(field55)};
}

PresentedCard refused(const QString& reason) {
    return {.refusal = reason};
}

// Taken by value because the separator is rewritten: "1234D2512" has to become "1234=2512" to
// compare with the card's own track.
PresentedCard judgeStripe(const Card& card, std::string track2) {
    std::ranges::replace(track2, 'D', '=');
    if (track2 != card.track2()) return refused("磁道数据有误");
    // Reached only with a correct track, so a chip card is told to use its chip only after its
    // stripe was read properly.
    return card.hasChip() ? refused("芯片卡请插卡") : PresentedCard{&card};
}

// Taken by value because looking up an absent tag with [] adds it.
PresentedCard judgeChip(const Card& card, Tags chipData) {
    if (!card.hasChip() || chipData[kCryptogramTag] != card.cryptogram(chipData)) return refused("芯片数据校验失败");
    // The amount is stored as decimal digits, two to a byte, so its hex text reads as a plain
    // number: 00 00 00 01 00 00 is 10000 fen, or 100.00 yuan.
    return {.card = &card, .chipAmountFen = hexText(chipData[kAmountTag]).toLongLong()};
}

}  // namespace

const Card* findCard(const QString& readerKind, const QString& pan) {
    const std::string number = openSecret(readerKind, pan).value_or("");
    // Only a zezov number may match in masked form; if two cards had the same mask, the first in
    // the list would be taken.
    for (const Card* card : cards::all())
        if (number == card->pan || (readerKind == u"zezov" && number == card->maskedPan('F'))) return card;
    return nullptr;
}

PresentedCard presentCard(const QJsonObject& params, const QString& field55Key) {
    const QString kind = params["noUsing20"].toString();
    const Card* card = findCard(kind, params["pan"].toString());
    if (!card) return refused("无效卡号");

    const std::optional<std::string> pin = openSecret(kind, params["pin"].toString());
    if (!pin) return refused("密码数据有误");
    const QString mode = params["psamId"].toString();
    const bool isChip = mode.startsWith(u"05");
    // The mode is two digits for the way of entry and one for the PIN: 051 is a chip with PIN, 052
    // a chip without, 021 a stripe with PIN and 022 a stripe without.
    if (mode != QString(isChip ? "05" : "02") + (pin->empty() ? '2' : '1')) return refused("输入方式码有误");

    const Evidence evidence = evidenceOf(params, field55Key);
    const PresentedCard presented = isChip ? judgeChip(*card, evidence.chipData.value_or(Tags()))
                                           : judgeStripe(*card, evidence.track2.value_or(""));
    // A refusal by the judge keeps its own reason. A PIN that was not entered is compared too, as
    // empty text, so it passes only for a card whose own PIN is empty.
    return presented.card && *pin != card->pin ? refused("密码错误") : presented;
}

}  // namespace vantelo::sandbox
