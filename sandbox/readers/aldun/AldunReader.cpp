/*
 * Carries out the commands that a link has unpacked and checked, and sends the answers back
 * through that link's transmit(). execute() parses the header and picks the handler. Reading a
 * card takes several answers: beginRead() notes the command in read_ and answers that it waits,
 * and then swipe(), insert() or the timer finishes it. A data key has to be loaded first, and each
 * accepted command calls off a read still under way.
 */
#include "sandbox/readers/aldun/AldunReader.h"

#include "platform/core/QtBytes.h"
#include "sandbox/readers/aldun/AldunTracks.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {
namespace {

enum Command : std::uint16_t {
    GetKsn = 0x0200,
    Swipe = 0x0203,
    LoadKeys = 0x0210,
    ReadCard = 0x02A0,
    Exit = 0x0907,
    DeviceInfo = 0x091B,
    StoreParameters = 0x0922,
    Print = 0x0B01,
};

enum Status : std::uint8_t {
    Success = 0x00,
    TimedOut = 0x01,
    WaitingForCard = 0x80,
    BusyWithChip = 0x84,
    ChipFailed = 0x86,
    UnknownCommand = 0xF2,
};

constexpr char kVersion[] = "V1.0.07";
constexpr std::size_t kKeySize = 16;
constexpr Duration kChipDialogue = 600ms;

Bytes withLength(ByteView bytes, std::size_t width = 1) {
    return concat(bigEndian(bytes.size(), width), bytes);
}

// ISO 9564 format 0: the twelve digits before the check digit.
Bytes panBlock(const std::string& pan) {
    // Needs a number of at least 13 digits, or substr() throws. 1234567890123456 gives
    // 0000456789012345, which is eight bytes.
    return fromHex("0000" + pan.substr(pan.size() - 13, 12)).value();
}

// Card number, track, expiry date and sequence number have fields of their own.
Bytes chipData(Tags tags) {
    for (const std::uint32_t tag : {0x57, 0x5A, 0x5F24, 0x5F34}) tags.erase(tag);
    Bytes data;
    for (const auto& [tag, value] : tags) append(data, tlv(tag, value));
    return data;
}

// The two blocks' sizes in bytes, then in digits. Nothing may be cut off a cipher that the server is to read.
Bytes trackLengths(const Bytes& cipher2, const Bytes& cipher3) {
    // Each size goes out as one byte, so a cipher may have at most 127 bytes. With 24 bytes of
    // track 2 and no track 3 the result is 00 18 00 00 30 00.
    const std::size_t lengths[] = {0, cipher2.size(), cipher3.size(), 0, 2 * cipher2.size(), 2 * cipher3.size()};
    return {std::begin(lengths), std::end(lengths)};
}

RunLoop& firmwareLoop() {
    return RunLoop::named("sandbox");
}

}  // namespace

// An "m", a two-byte length, three bytes of command, the status, the data with its own two-byte
// length, and the XOR of all that. GetKsn with Success and no data gives 6D 00 06 00 02 00 00 00
// 00 69.
Bytes AldunReader::replyFrame(std::uint16_t command, std::uint8_t status, ByteView data) {
    const Bytes frame = concat(asBytes("m"), withLength(concat(bigEndian(command, 3), status, withLength(data, 2)), 2));
    return concat(frame, xorOf(frame));
}

void AldunReader::answer(std::uint16_t command, std::uint8_t status, ByteView data) {
    faults.send(
        *this, replyFrame(command, status, data), [this](const Bytes& frame) { transmit(frame); },
        [this] { breakLink(); });
}

std::optional<Bytes> AldunReader::takeFrame(Bytes& received) {
    // Bytes ahead of an "M" are noise. When there is no "M", nothing is kept.
    received.erase(received.begin(), std::ranges::find(received, 'M'));
    ByteReader in(received);
    in.skip(1);
    const Bytes data = in.bytes(in.u16());
    in.skip(1);
    // An unfinished frame stays in the buffer, so the caller can add the next piece and try again.
    if (!in.ok()) return std::nullopt;
    // The last byte is the XOR of those before it, so the whole frame comes to zero. A damaged
    // frame is removed as well, or it would block the ones behind it.
    const bool isIntact = xorOf(ByteView(received).first(in.position())) == 0;
    received.erase(received.begin(), received.begin() + in.position());
    return isIntact ? std::optional(data) : std::nullopt;
}

// XORs the padded bytes together in blocks of eight. Both links encrypt the result to get a
// command's MAC.
Bytes AldunReader::fold(ByteView bytes) {
    const Bytes blocks = padded(bytes);
    std::uint64_t sum = 0;
    for (ByteReader in(blocks); !in.atEnd();) sum ^= in.bigEndian(8);
    return bigEndian(sum, 8);
}

void AldunReader::execute(ByteView bytes, bool isAuthentic) {
    // A silent reader neither answers nor counts the command.
    if (faults.silent) return;
    // The header is a skipped byte, the command, a time in seconds and a length: 00 09 07 00 00 00
    // is Exit with no data.
    ByteReader in(bytes);
    in.skip(1);
    const std::uint16_t command = in.u16();
    const int seconds = in.u8();
    const std::size_t length = in.u16();
    if (!isAuthentic) ++badMacs_;
    // This comes before endRead(), so a refused command leaves a waiting read as it was.
    if (!isAuthentic || !in.ok() || length > in.remaining()) return answer(command, kRefused);

    lastCommand_ = toBytes(bytes);
    ++commandsAccepted_;
    // The old read ends without an answer of its own. This also stops a chip dialogue, which runs
    // on the same timer.
    endRead();
    // A refusal set as a fault comes after the bookkeeping, so the command still counts as
    // accepted.
    if (Faults::take(faults.refuse)) return answer(command, kRefused);
    switch (command) {
        case GetKsn:
            return answer(command, Success, ksnReply());
        case DeviceInfo:
            return answer(command, Success,
                          concat("06 00 03 00"_hex, withLength(ksn()), withLength(asBytes(kVersion)), "03"_hex));
        case LoadKeys:
            return loadKeys(in);
        case Swipe:
        case ReadCard:
            return beginRead(command, in, seconds);
        case Print:
            return print(in);
        case StoreParameters:
            return storeParameters(in);
        case Exit:
            ++exits_;
            return answer(command, Success);
        default:
            return answer(command, UnknownCommand);
    }
}

void AldunReader::loadKeys(ByteReader& in) {
    constexpr int kDataKeyType = 3;
    in.skip(1);
    // Works on a copy, so a list refused halfway leaves the old key in force. If several keys have
    // the data key's type, the last one wins.
    Bytes dataKey = dataKey_;
    for (int count = in.u8(); count > 0; --count) {
        const int type = in.u8();
        const Bytes key = in.bytes(in.u8());
        if (key.size() < kKeySize) return answer(LoadKeys, kRefused);
        if (type == kDataKeyType) dataKey = key;
    }
    dataKey_ = dataKey;
    answer(LoadKeys, Success);
}

void AldunReader::beginRead(std::uint16_t command, ByteReader& in, int seconds) {
    if (command == ReadCard) {
        constexpr std::size_t kModeControlTimeAndIndexes = 1 + 4 + 7 + 3;
        in.skip(kModeControlTimeAndIndexes);
        in.skip(in.u8());
        amount_ = in.text(in.u8());
        // Marks the input as bad, so that the one check below also refuses a broken tag list.
        if (!parseTags(in.take(in.u8()))) in.fail();
    }
    if (!in.ok() || dataKey_.empty()) return answer(command, kRefused);
    read_ = command;
    // This is only the first answer. The final one carries the same command code and comes with a
    // card or when the time runs out.
    answer(command, WaitingForCard);
    readTimer_ = firmwareLoop().after(*this, std::chrono::seconds(seconds), [=, this] {
        endRead();
        answer(command, TimedOut);
    });
}

void AldunReader::endRead() {
    read_.reset();
    readTimer_.cancel();
}

void AldunReader::swipe(const Card& card) {
    if (!read_) return;
    // Copied first, because endRead() clears read_.
    const std::uint16_t command = *read_;
    endRead();
    answer(command, Success, command == Swipe ? swipeData(card) : cardData(card, card.hasChip() ? SwipedChip : Stripe));
}

void AldunReader::insert(const Card& card) {
    // Only ReadCard takes a chip. During Swipe, or with no read waiting, an inserted card is
    // ignored.
    if (read_ != ReadCard) return;
    // Stops the timeout. From here read_ is empty, so a second card is ignored during the chip
    // dialogue.
    endRead();
    answer(ReadCard, BusyWithChip);
    // The card is captured by value, since the caller's object may be gone when the timer fires.
    readTimer_ = firmwareLoop().after(*this, kChipDialogue, [=, this] {
        if (!card.hasChip()) return answer(ReadCard, ChipFailed);
        // Must be set before cardData(), which puts field55_ into the answer.
        field55_ = chipData(card.authorisationRequest(amountFen(), Clock::now()));
        answer(ReadCard, Success, cardData(card, Chip));
    });
}

std::int64_t AldunReader::amountFen() const {
    const QStringList yuanAndFen = toQString(amount_).split('.');
    // Joins digits instead of multiplying, so no fraction is rounded: "12.5" gives "1250" and "12"
    // gives "1200". Digits after the second decimal are cut off.
    return (yuanAndFen.front() + yuanAndFen.value(1).leftJustified(2, '0', true)).toLongLong();
}

Bytes AldunReader::ksn() const {
    return toBytes(viewOf(serial_.toLatin1()));
}

Bytes AldunReader::ksnReply() const {
    return concat(ksn(), asBytes(kVersion));
}

Bytes AldunReader::cardData(const Card& card, CardType type) const {
    const Bytes cipher2 = encipherAldunTrack(card.track2(), dataKey_);
    const Bytes cipher3 = encipherAldunTrack(type == Chip ? "" : card.track3(), dataKey_);
    Bytes data = concat("8A 00 00 00"_hex, type, withLength(concat(cipher2, cipher3)), trackLengths(cipher2, cipher3),
                        asBytes(card.expiry), withLength(asBytes(card.pan)), panBlock(card.pan));
    if (type == Chip) append(data, concat(withLength("01"_hex), "42 03 00"_hex, withLength(field55_, 2)));
    append(data, withLength(ksn()));
    // The MAC covers everything before it. The key has at least 16 bytes here, because beginRead()
    // refuses without one and loadKeys() takes none shorter.
    return concat(data, retailMac(ByteView(dataKey_).first(kKeySize), data));
}

// The lengths of the three tracks, the random number, the KSN and the card number, and then those fields.
Bytes AldunReader::swipeData(const Card& card) const {
    const Bytes fields[] = {{},
                            encipherAldunTrack(card.track2(), dataKey_),
                            encipherAldunTrack(card.track3(), dataKey_),
                            {},
                            ksn(),
                            toBytes(asBytes(card.pan))};
    Bytes lengths, values;
    for (const Bytes& field : fields) {
        // All six lengths come first, one byte each, and an empty field counts as 0. The expiry
        // date follows the values without a length.
        lengths.push_back(field.size());
        append(values, field);
    }
    return concat(lengths, values, asBytes(card.expiry));
}

// The answer names the package wanted next.
void AldunReader::print(ByteReader& in) {
    constexpr int kNextPackage = 0x10;
    const std::uint8_t numberAndTotal = in.u8();
    in.skip(1);
    // The upper four bits are the package's number, and package 1 starts a new job. A first byte
    // of 0x13 clears the old lines and is answered with 0x23.
    if (numberAndTotal >> 4 == 1) printed_.clear();
    for (int lines = in.u8(); lines > 0; --lines) {
        in.skip(1);
        printed_.push_back(in.bytes(in.u8()));
    }
    answer(Print, in.ok() ? Success : Status{kRefused}, bigEndian(numberAndTotal + kNextPackage, 1));
}

void AldunReader::storeParameters(ByteReader& in) {
    in.skip(1);
    const std::uint8_t page = in.u8();
    // A page sent again replaces the earlier one.
    parameters_[page] = toBytes(in.rest());
    answer(StoreParameters, Success, Bytes{page});
}

}  // namespace vantelo::sandbox
