#include "readers/aldun/protocol/Hex.h"
#include "readers/aldun/protocol/ReplyLayouts.h"

namespace vantelo::aldun::layout {
namespace {

// The customers whose readers send two track blocks with the lengths to cut them to.
constexpr int kCustomerAlwaysCut = 1;
constexpr int kCustomerCutByFlags = 36;

constexpr std::size_t kExpirySize = 4;
constexpr std::size_t kCvmSize = 3;
constexpr std::uint8_t kChipCard = 1;

// A card reply starts with four flag bytes, and then the card type.
enum Flag : std::uint32_t {
    ShortRandom = 0x01'000000,
    HasMac = 0x02'000000,
    HasPlainLengths = 0x08'000000,
    TracksInClear = 0x10'000000,
    NoPan = 0x20'000000,
    HasTrackLengths = 0x80'000000,
    HasCardNumber = 0x08'0000,
    HasPsam = 0x10'0000,
    HasSerial = 0x20'0000,
    HasExpiry = 0x04'00,
    LengthIsOfTracksAlone = 0x10'00,
    HasEncryptedNumber = 0x40'00,
    HasRandomField = 0x02,
};

struct TrackCuts {
    std::size_t firstBlockBytes = 0;
    std::size_t firstDigits = 0;
    std::size_t secondDigits = 0;
};

// The steps of which the card layouts are made.
class CardReply {
public:
    explicit CardReply(Reply& reply) : in_(reply), record_(reply.record), flags_(reply.u32()) {
        in_.store(record_.cardType, 1);
    }

    bool has(std::uint32_t flags) const { return (flags_ & flags) == flags; }
    bool isChip() const { return record_.cardType.bytes() == Bytes{kChipCard}; }

    void trackLengths() {
        record_.track1Len = in_.u8();
        record_.track2Len = in_.u8();
        record_.track3Len = in_.u8();
    }

    void flaggedTrackLengths() {
        if (has(HasTrackLengths)) trackLengths();
        if (has(HasPlainLengths)) trackLengths();
    }

    // The random number is a field of its own, or else the tail of the track cipher.
    void random(bool hasTail = true) {
        if (has(HasRandomField)) return in_.storeWithLength(record_.rand);
        if (!hasTail) return;
        const Bytes cipher = record_.cdmw.bytes();
        const std::size_t trackSize = in_.minus(cipher.size(), has(ShortRandom) ? 4 : 8);
        in_.put(record_.cdmw, ByteView(cipher).first(trackSize));
        in_.put(record_.rand, ByteView(cipher).subspan(trackSize));
    }

    // Two groups, each of some filler and two numbers. The second block's size in the first group is not needed.
    TrackCuts cuts(std::size_t fillerSize) {
        in_.skip(fillerSize);
        const std::size_t firstBlockBytes = in_.u8();
        in_.skip(1 + fillerSize);
        return {firstBlockBytes, in_.u8(), in_.u8()};
    }

    // A block cut to more digits than it has keeps them all.
    static QString cut(const Field& cipher, TrackCuts cuts) {
        const qsizetype firstBlockDigits = 2 * cuts.firstBlockBytes;
        const QString digits = cipher.hex();
        return digits.left(firstBlockDigits).left(cuts.firstDigits) + digits.mid(firstBlockDigits, cuts.secondDigits);
    }

    void encryptedNumber() {
        if (!has(HasEncryptedNumber)) return;
        in_.skip(1);
        in_.storeWithLength(record_.cardEncryption);
    }

    void chipFields() {
        in_.storeWithLength(record_.xulieData);
        in_.store(record_.cvmData, kCvmSize);
        in_.store(record_.data55, in_.u16());
    }

    void fromNumberToMac() {
        in_.storeWithLength(record_.cardPlaintext);
        if (!has(NoPan)) in_.store(record_.pan, kPanSize);
        if (isChip()) chipFields();
        in_.storeWithLength(record_.ksn);
        if (has(HasMac)) in_.store(record_.mac, kMacSize);
    }

    void numberOfPlainModes() {
        const int mode = in_.context.lastCardReadMode;
        if (mode == 2 || mode == 3) in_.storeWithLength(record_.cardno);
    }

    void tracksAndPan(bool lengthIsOfTracksAlone) {
        const std::size_t panSize = has(NoPan) ? 0 : kPanSize;
        const std::size_t others = lengthIsOfTracksAlone ? 0 : panSize + (has(HasExpiry) ? kExpirySize : 0);
        in_.store(has(TracksInClear) ? record_.trackPlaintext : record_.trackEncryption, in_.minus(in_.u8(), others));
        in_.store(record_.pan, panSize);
    }

    void flaggedExpiry() {
        if (has(HasExpiry)) in_.store(record_.carddate, kExpirySize);
    }

    void fromPinToMac() {
        constexpr int kModeWithPin = 1;
        if (in_.context.lastCardReadMode == kModeWithPin) in_.storeWithLength(record_.pin);
        if (isChip()) {
            in_.skip(2);
            chipFields();
        }
        if (has(HasPsam)) in_.storeWithLength(record_.psamno);
        if (has(HasSerial)) in_.storeWithLength(record_.hardSerialNo);
        if (has(HasMac)) {
            in_.skip(1);
            in_.store(record_.mac, kMacSize);
        }
    }

private:
    Reply& in_;
    RetData& record_;
    std::uint32_t flags_;
};

// What lies between the track cipher and the expiry date.
TrackCuts trackLengthBlock(Reply& reply, CardReply& card) {
    const int customer = reply.context.customerVariant;
    const bool isCutByFlags = customer == kCustomerCutByFlags && !card.has(HasRandomField);
    if (customer == kCustomerAlwaysCut || (isCutByFlags && card.has(HasTrackLengths | HasPlainLengths))) {
        const TrackCuts cuts = card.cuts(1);
        reply.record.track2Len = cuts.firstDigits;
        reply.record.track3Len = cuts.secondDigits;
        return cuts;
    }
    if (!isCutByFlags) {
        card.random();
        card.flaggedTrackLengths();
    } else if (card.has(HasTrackLengths)) {
        reply.skip(2);  // The group's third byte is also the first of the expiry date.
    }
    return {};
}

}  // namespace

void bluetoothCard(Reply& reply) {
    CardReply card(reply);
    reply.storeWithLength(reply.record.cdmw);
    const TrackCuts cuts = card.has(TracksInClear) ? TrackCuts() : trackLengthBlock(reply, card);
    reply.store(reply.record.carddate, kExpirySize);
    card.fromNumberToMac();

    const int customer = reply.context.customerVariant;
    const bool cutsTracks = customer == kCustomerAlwaysCut || customer == kCustomerCutByFlags;
    if (cutsTracks && card.has(HasTrackLengths | HasPlainLengths)) reply.cutTracks = card.cut(reply.record.cdmw, cuts);
}

void audioCard(Reply& reply) {
    CardReply card(reply);
    reply.storeWithLength(reply.record.cdmw);
    if (!card.has(TracksInClear)) card.random(reply.context.customerVariant != kCustomerCutByFlags);
    card.flaggedTrackLengths();
    reply.store(reply.record.carddate, kExpirySize);
    card.encryptedNumber();
    card.fromNumberToMac();
}

// Six lengths, then the fields back to back.
void audioSwipe(Reply& reply) {
    constexpr int kModeWithMac = 0x02, kModeWithPlainLengths = 0x08;
    RetData& record = reply.record;
    const auto tracks = {&record.track1Len, &record.track2Len, &record.track3Len};
    std::size_t cipherSize = 0;
    for (int* length : tracks) {
        *length = reply.u8();
        cipherSize += *length;
    }
    const std::size_t randomSize = reply.u8(), ksnSize = reply.u8(), numberSize = reply.u8();
    if (reply.context.swipeMode & kModeWithPlainLengths)
        for (int* length : tracks) *length = reply.u8();

    reply.store(record.cdmw, cipherSize);
    reply.store(record.rand, randomSize);
    reply.store(record.ksn, ksnSize);
    reply.store(record.cardPlaintext, numberSize);
    if (numberSize > 0) reply.store(record.carddate, kExpirySize);
    if (reply.context.swipeMode & kModeWithMac) reply.store(record.mac, kMacSize);
}

DecodedCard decodedCard(const Reply& reply) {
    const RetData& record = reply.record;
    return {
        .ksn = record.ksn.hex(HexCase::Upper),
        .encTracks = reply.cutTracks.value_or(record.cdmw.hex()).toUpper(),
        .track1Length = record.track1Len,
        .track2Length = record.track2Len,
        .track3Length = record.track3Len,
        .randomNumber = record.rand.hex(HexCase::Upper),
        .cardNumber = record.cardPlaintext.text(),
        .pan = record.pan.hex(HexCase::Upper),
        .expiryDate = record.carddate.text(),
        .mac = record.mac.hex(),
        .QTPlayReadBuf = record.readbuf.hex(),
        .cardType = record.cardType.len() > 0 ? decimalOfDigits(record.cardType.bytes()) : DecodedCard::kUntold,
        .cardserial = record.xulieData.hex(),
        .emvDataInfo = record.data55.hex(),
        .cvmData = record.cvmData.hex(),
    };
}

void bluetoothCardRecord(Reply& reply) {
    constexpr int kCtrlModeWithRandom = 0x04;
    RetData& record = reply.record;
    const bool isCut = reply.context.customerVariant == kCustomerAlwaysCut;
    CardReply card(reply);
    card.numberOfPlainModes();
    if (card.has(HasCardNumber)) {
        card.encryptedNumber();
        reply.storeWithLength(record.cardPlaintext);
    }
    card.tracksAndPan(card.has(LengthIsOfTracksAlone));
    if (card.has(HasTrackLengths) && !isCut) {
        reply.skip(1);
        card.trackLengths();
    }
    card.flaggedExpiry();
    if (reply.context.lastCtrlMode.back() & kCtrlModeWithRandom) reply.storeWithLength(record.rand);
    if (isCut) {
        const TrackCuts cuts = card.cuts(2);
        record.TrackA.announce(cuts.firstDigits);
        record.TrackB.announce(cuts.secondDigits);
        // This customer's length counts one byte more than the cut tracks fill.
        const Bytes tracks = ADHexToBin(card.cut(record.trackEncryption, cuts));
        reply.put(record.trackEncryption, concat(tracks, std::uint8_t{0}));
    }
    card.fromPinToMac();
}

void audioCardRecord(Reply& reply) {
    CardReply card(reply);
    card.numberOfPlainModes();
    if (card.has(HasCardNumber)) reply.storeWithLength(reply.record.cardPlaintext);
    card.tracksAndPan(false);
    card.flaggedExpiry();
    card.fromPinToMac();
}

}  // namespace vantelo::aldun::layout
