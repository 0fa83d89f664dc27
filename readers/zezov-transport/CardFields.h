#pragma once

#include "platform/core/ByteReader.h"
#include "platform/core/QtBytes.h"
#include "readers/zezov-transport/TransportTypes.h"

namespace vantelo::zezov {

// The leading and trailing digits with an "X" for each digit between them.
QString maskPan(const QString& leading, int digitCount, const QString& trailing);
// What comes before the first "^", less the one space that may precede it.
QString nameInPartialTrack(const QString& partialTrack);

// Reads the fields of a swipe packet and collects the card data that they give.
class CardFields : public ByteReader {
public:
    explicit CardFields(ByteView packet) : ByteReader(packet), packet_(packet) {}

    ByteView packet() const { return packet_; }
    // Goes on in a deciphered block, which then counts as the packet.
    void continueIn(ByteView block);

    QString hex(std::size_t count) { return hexText(take(count)); }
    QString name();
    // A digit count, then the leading and the last two bytes of the packed number.
    QString maskedPan(std::size_t leadingBytes);
    // A digit count, then ten bytes of packed digits.
    QString countedPan();
    // The first characters of a text. Asking for more than it has is a read past the end.
    QString cut(const QString& text, qsizetype count);

    void set(const QString& key, const QString& value) { card_[key] = value; }
    void setUnlessEmpty(const QString& key, const QString& value);
    // Names and track lengths are reported under two spellings.
    void setName(const QString& name);
    void setTrackLength(int track, const QString& length);
    void setAbsentTrack(int track);
    int readTrackLength(int track);
    // A track of length 0 is empty, whatever its field holds.
    void readTrack(int track, int length, std::size_t fieldSize);

    void failCrc(const char* logText);
    TextDict result(const char* lengthError) const;

private:
    ByteView packet_;
    TextDict card_;
    bool hasCrcError_ = false;
};

}  // namespace vantelo::zezov
