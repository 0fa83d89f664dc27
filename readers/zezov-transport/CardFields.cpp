/*
 * Reads card fields one after another from a block of bytes and collects them as text in card_.
 * The order of the calls must follow the layout of the block, since each read moves the position
 * on. Failures do not stop the reading; they are remembered, and result gives either the whole
 * card or a single error.
 */
#include "readers/zezov-transport/CardFields.h"

#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/TransportLog.h"

namespace vantelo::zezov {
namespace {

QString trackKey(int track) {
    return QString("encTrack%1").arg(track);
}

}  // namespace

// Fills the middle so that the total is digitCount: "123456", 16 and "7890" give
// "123456XXXXXX7890". If the count is too small for both ends, nothing is cut off and the result
// is longer than the count.
QString maskPan(const QString& leading, int digitCount, const QString& trailing) {
    return leading.leftJustified(digitCount - trailing.size(), u'X') + trailing;
}

// Takes what is before the first caret, less one space in front of it: "CARD/TEST ^25" gives
// "CARD/TEST".
QString nameInPartialTrack(const QString& partialTrack) {
    const qsizetype end = partialTrack.indexOf(u'^');
    if (end < 0) return partialTrack;
    return partialTrack.left(end > 0 && partialTrack[end - 1] == u' ' ? end - 1 : end);
}

// Only the reading position and packet_ start afresh; the fields collected so far and a CRC error
// carry over.
void CardFields::continueIn(ByteView block) {
    static_cast<ByteReader&>(*this) = ByteReader(block);
    packet_ = block;
}

QString CardFields::name() {
    return latin1Text(take(26));
}

QString CardFields::maskedPan(std::size_t leadingBytes) {
    const int digitCount = u8();
    // Read in its own statement, since C++ does not fix the order in which arguments are
    // evaluated.
    const QString leading = hex(leadingBytes);
    return maskPan(leading, digitCount, hex(2));
}

QString CardFields::countedPan() {
    const int digitCount = u8();
    // The 10 bytes give 20 digits, so a count above 20 fails the card.
    return cut(hex(10), digitCount);
}

QString CardFields::cut(const QString& text, qsizetype count) {
    if (count > text.size()) fail();
    return text.left(count);
}

void CardFields::setUnlessEmpty(const QString& key, const QString& value) {
    if (!value.isEmpty()) set(key, value);
}

// Stored under both spellings, so that a lookup by either one finds the name.
void CardFields::setName(const QString& name) {
    set("cardholderName", name);
    set("cardHolderName", name);
}

void CardFields::setTrackLength(int track, const QString& length) {
    set(QString("track%1length").arg(track), length);
    set(QString("track%1Length").arg(track), length);
}

void CardFields::setAbsentTrack(int track) {
    setTrackLength(track, "0");
    set(trackKey(track), "");
}

int CardFields::readTrackLength(int track) {
    const int length = u8();
    setTrackLength(track, QString::number(length));
    return length;
}

void CardFields::readTrack(int track, int length, std::size_t fieldSize) {
    // The field is read even for a track of length 0, because its bytes are there all the same and
    // the next field starts after them.
    const QString field = hex(fieldSize);
    set(trackKey(track), length == 0 ? "" : field);
}

void CardFields::failCrc(const char* logText) {
    qCDebug(transportLog, "%s", logText);
    hasCrcError_ = true;
}

TextDict CardFields::result(const char* lengthError) const {
    // A CRC error outranks a length error, and in both cases none of the collected fields are
    // returned.
    if (hasCrcError_) return {{"Error", "CRCError"}};
    return ok() ? card_ : TextDict{{"Error", lengthError}};
}

}  // namespace vantelo::zezov
