#pragma once

#include <QString>

#include "platform/core/QtBytes.h"

namespace vantelo::aldun {

// One field of a reply record, which holds no more than its width.
class Field {
public:
    explicit Field(std::size_t width) : width_(width) {}

    // Of more bytes than fit, the first ones.
    void assign(ByteView bytes) {
        bytes_ = toBytes(bytes.first(std::min(bytes.size(), width_)));
        len_ = bytes_.size();
    }
    // A few replies give a length without the bytes.
    void announce(std::size_t len) { len_ = len; }

    const Bytes& bytes() const { return bytes_; }
    std::size_t len() const { return len_; }
    QString hex(HexCase letters = HexCase::Lower) const { return bytes_.empty() ? "" : hexText(bytes_, letters); }
    // Up to the first zero byte.
    QString text() const { return QString::fromLatin1(std::string(asText(bytes_)).c_str()); }

private:
    std::size_t width_;
    std::size_t len_ = 0;
    Bytes bytes_;
};

// What the parser took from one reply. Fields that the reply does not carry stay empty.
struct RetData {
    static constexpr std::uint16_t kKeyLoadCommand = 0x1002;

    Field readbuf{1024};  // The whole frame, or as much of it as fits.
    int status = 0;
    std::uint16_t command = 0;  // The class in the low byte, the code in the high one.

    // The card.
    Field cardType{2}, cardno{40}, cardPlaintext{50}, cardEncryption{50}, pan{20}, carddate{4};
    Field trackPlaintext{200}, trackEncryption{200}, TrackA{200}, TrackB{200};
    Field cdmw{500};  // The track cipher of a card read.
    int track1Len = 0, track2Len = 0, track3Len = 0;
    Field xulieData{16};  // The card's sequence number.
    Field cvmData{3}, data55{300};
    int icResult = 0;
    Field icScript{20}, icData{255};

    // Cryptography.
    Field ksn{40}, rand{20}, pin{50}, enPin{200}, desResult{100}, mac{50}, macCopy{100};
    bool macOk = false;

    // The reader.
    Field deviceKind{2}, psamno{100}, hardSerialNo{40}, ver{20}, verDate{100}, bleName{100}, bleMac{100}, bleVer{100};
    bool capability0 = false, capability1 = false, capability2 = false, capability3 = false;
    Field vendor{200}, terid{100}, dateTime{10}, flowNumber{100};
    Field param{500}, savedParam{1024}, storedData{200}, userInput{100};
    int Return_ordersIndex = 0;
    Field Return_orders{500};
};

}  // namespace vantelo::aldun
