#include "readers/aldun/protocol/ReplyLayouts.h"

#include <algorithm>

namespace vantelo::aldun::layout {
namespace {

constexpr std::uint8_t kTrackSeparator = 0xFF;
constexpr std::uint16_t kPsamSuccess = 0x9000;
constexpr std::size_t kStatusWordSize = 2;

// Takes one track and the separators behind it off the front of the bytes.
ByteView nextTrack(ByteView& bytes) {
    const auto end = std::ranges::find(bytes, kTrackSeparator);
    const ByteView track(bytes.begin(), end);
    bytes = {std::find_if(end, bytes.end(), [](std::uint8_t byte) { return byte != kTrackSeparator; }), bytes.end()};
    return track;
}

// Gives what the data hold beyond the two tracks.
ByteView splitTracks(Reply& reply) {
    ByteView data = reply.take(reply.dataLength);
    reply.put(reply.record.trackPlaintext, data);
    reply.put(reply.record.TrackA, nextTrack(data));
    reply.put(reply.record.TrackB, nextTrack(data));
    return data;
}

void psamAnswer(Reply& reply, std::size_t numberSize) {
    const bool isGood = reply.u16() == kPsamSuccess;
    const ByteView number = reply.take(numberSize);
    if (isGood) reply.put(reply.record.psamno, number);
    reply.record.psamno.announce(number.size());
}

// What follows the device kind.
void deviceFields(Reply& reply, void (*readPsam)(Reply&)) {
    // In the order of the presence bits. The PSAM's answer has the bit after them.
    static constexpr Field RetData::*kFields[] = {&RetData::hardSerialNo, &RetData::ver,    &RetData::bleName,
                                                  &RetData::bleVer,       &RetData::bleMac, &RetData::verDate};
    RetData& record = reply.record;
    reply.skip(1);
    int presence = reply.u8();
    reply.skip(1);
    for (const auto field : kFields) {
        if (presence & 1) reply.storeWithLength(record.*field);
        presence >>= 1;
    }
    reply.put(record.ksn, record.hardSerialNo.bytes());
    if (presence & 1) readPsam(reply);

    const int capabilities = reply.peek().value_or(0);
    record.capability0 = capabilities & 0x01;
    record.capability1 = capabilities & 0x02;
    record.capability2 = capabilities & 0x04;
    record.capability3 = capabilities & 0x08;
}

}  // namespace

void ksnAndVersion(Reply& reply) {
    constexpr std::size_t kVersionSize = 7;
    reply.store(reply.record.ksn, reply.minus(reply.dataLength, kVersionSize));
    reply.store(reply.record.ver, kVersionSize);
}

void ksnAndSerial(Reply& reply) {
    reply.store(reply.record.ksn, kKsnSize);
    reply.store(reply.record.hardSerialNo, kSerialSize);
}

void psamAndSerial(Reply& reply) {
    reply.store(reply.record.psamno, kKsnSize);
    reply.store(reply.record.hardSerialNo, kSerialSize);
}

void vendorAndTerminal(Reply& reply) {
    reply.storeWithLength(reply.record.vendor);
    reply.storeWithLength(reply.record.terid);
}

void cardNumber(Reply& reply) {
    reply.store(reply.record.cardPlaintext, reply.dataLength & 0xFF);
}

void plainTracks(Reply& reply) {
    splitTracks(reply);
}

// The PAN block follows the tracks after one more byte, inside the data length or beyond it.
void plainTracksAndPan(Reply& reply) {
    const ByteView beyondTracks = splitTracks(reply);
    const Bytes tail = concat(beyondTracks, reply.rest());
    if (tail.size() < 1 + kPanSize) return reply.fail();
    reply.put(reply.record.pan, ByteView(tail).subspan(1, kPanSize));
}

void trackCipherAndPan(Reply& reply) {
    reply.store(reply.record.trackEncryption, reply.minus(reply.dataLength, kPanSize));
    reply.store(reply.record.pan, kPanSize);
}

void mac(Reply& reply) {
    reply.storeData(reply.record.mac);
    const auto& expected = reply.context.expectedMac;
    const bool isExpected = std::ranges::any_of(expected, std::identity());
    Bytes received = reply.record.mac.bytes();
    received.resize(expected.size());
    reply.record.macOk = isExpected ? std::ranges::equal(received, expected) : reply.succeeded();
}

void macAndCopy(Reply& reply) {
    mac(reply);
    reply.put(reply.record.macCopy, reply.record.mac.bytes());
}

void operation(Reply& reply) {
    constexpr int kHasCardNumber = 0x08, kTracksInClear = 0x20;
    constexpr int kPlainMode = 3;
    RetData& record = reply.record;
    const int flags = reply.u8(), mode = reply.context.lastExtOperMode;
    if (mode == kPlainMode) {
        if (flags & kHasCardNumber) reply.storeWithLength(record.cardno);
        reply.storeWithLength(record.trackPlaintext);
    } else if (mode == 1 || mode == 2) {
        if (flags & kHasCardNumber) reply.storeWithLength(record.cardEncryption);
        reply.storeWithLength(flags & kTracksInClear ? record.trackPlaintext : record.trackEncryption);
        reply.storeWithLength(record.pin);
        reply.storeWithLength(record.psamno);
        if (reply.atEnd()) return;
        reply.storeWithLength(record.hardSerialNo);
        reply.storeWithLength(record.mac);
    }
}

// The data length counts from the byte after the index, so the orders may take in the frame's XOR.
void passThrough(Reply& reply) {
    reply.record.Return_ordersIndex = reply.u8();
    const ByteView orders = reply.frame.subspan(reply.position());
    if (orders.size() < reply.dataLength) return reply.fail();
    reply.put(reply.record.Return_orders, orders.first(reply.dataLength));
}

void storedData(Reply& reply) {
    constexpr std::size_t kHeadSize = 8;
    const ByteView data = reply.take(reply.dataLength);
    if (data.size() > kHeadSize) reply.put(reply.record.storedData, data.subspan(kHeadSize));
}

void chipCompletion(Reply& reply) {
    if (reply.dataLength == 0) return;
    RetData& record = reply.record;
    record.icResult = reply.u8();
    const std::size_t scriptSize = reply.u8();
    reply.store(record.icScript, scriptSize);
    reply.store(record.icData, reply.minus(reply.dataLength, 2 + scriptSize));
}

void deviceKind(Reply& reply) {
    reply.store(reply.record.deviceKind, 1);
}

void bluetoothDeviceFields(Reply& reply) {
    deviceFields(reply, [](Reply& in) { psamAnswer(in, in.minus(in.u8(), kStatusWordSize)); });
}

void audioDeviceFields(Reply& reply) {
    deviceFields(reply, [](Reply& in) {
        in.skip(1);
        psamAnswer(in, in.u8());
    });
}

}  // namespace vantelo::aldun::layout
