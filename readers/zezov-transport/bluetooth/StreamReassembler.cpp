#include "readers/zezov-transport/bluetooth/StreamReassembler.h"

#include <algorithm>

#include "readers/zezov-transport/ByteStuffing.h"
#include "readers/zezov-transport/Checksums.h"
#include "readers/zezov-transport/FrameFields.h"
#include "readers/zezov-transport/TransportLog.h"

namespace vantelo::zezov {
namespace {

constexpr std::size_t kNotYetKnown = FrameScanner::kNotYetKnown;
constexpr Duration kC11IdleLimit = 8s;
constexpr int kNotAPacketError = 8;

bool isC08Packet(ByteView bytes) {
    return bytes[0] == kC08DataPacket || bytes[0] == kAckCommand;
}

std::optional<std::size_t> stuffedFrameSize(ByteView bytes) {
    if (bytes[0] != kBluetoothStuffing.start) return std::nullopt;
    for (std::size_t at = 1; at < bytes.size(); at += kBluetoothStuffing.isEscapeAt(bytes, at) ? 2 : 1)
        if (bytes[at] == kBluetoothStuffing.end) return at + 1;
    return kNotYetKnown;
}

std::optional<std::size_t> c08PacketSize(ByteView bytes) {
    if (!isC08Packet(bytes)) return std::nullopt;
    return bytes.size() < 2 ? kNotYetKnown : bytes[1] + 3;
}

// The sum of all its bytes is 0.
bool isSoundC08Packet(ByteView packet) {
    return sumOf(packet) == 0;
}

// A packet whose data are exactly one message that its CRC-8 checks: a chance of 1 in 65,536 or so that a packet's
// bytes pass both checks by chance. The sum alone passes inside a longer packet's data as often as 1 in 256 (F0 00 10
// is a sound packet), so it shows no packet that still waits to be false.
bool carriesOneSoundMessage(ByteView packet, int subProtocolVersion) {
    const ByteView data = packet.subspan(2, packet.size() - 3);
    return packet[0] == kC08DataPacket && dataRangeOfC08(data, subProtocolVersion).frameSize() == data.size() &&
           endsWithCrc8(data);
}

std::optional<std::size_t> c10FrameSize(ByteView bytes) {
    constexpr std::uint8_t kAlwaysShort[] = {0xF1, 0x11, 0x13, 0x21, 0xD1, 0xD5};
    constexpr std::uint8_t kLongWhenStatusIsZero[] = {0x15, 0xD3, 0x23};
    constexpr std::size_t kShortSize = 4, kLongHeader = 6;
    if (bytes[0] != 0x00) return std::nullopt;
    if (bytes.size() < 2) return kNotYetKnown;
    if (std::ranges::count(kAlwaysShort, bytes[1])) return kShortSize;
    if (!std::ranges::count(kLongWhenStatusIsZero, bytes[1])) return std::nullopt;
    return wordAt(bytes, 2) != 0 ? kShortSize : kLongHeader + wordAt(bytes, 4);
}

std::optional<std::size_t> getExpectedCommandLength_C11(ByteView bytes) {
    // An old-firmware answer is byte-stuffed. It only has to be recognised, so it is handed on as it is.
    const bool isOldFirmware =
        bytes.size() >= 3 && bytes[0] == kBluetoothStuffing.start && (bytes[1] == 0x51 || wordAt(bytes, 1) == 0xF150);
    return isOldFirmware ? bytes.size() : dataRangeAfterWord(bytes).frameSize();
}

}  // namespace

StreamReassembler::StreamReassembler(Deliver deliver, std::function<void(int)> onBTv4Error)
    : deliver_(std::move(deliver)),
      onBTv4Error_(std::move(onBTv4Error)),
      c08Packets_({.frameSize = c08PacketSize,
                   .isSound = isSoundC08Packet,
                   .isWeak = [this](ByteView packet) { return !carriesOneSoundMessage(packet, subProtocolVersion_); }}),
      tempReceivedLevel2_BTData_([this](ByteView message, bool isOnePacket) {
          isOnePacket ? validateByteStuffing_C08(message) : deliver_(message, false);
      }) {}

void StreamReassembler::clear() {
    tempReceivedBTData_.clear();
    c08Packets_.clear();
    tempReceivedLevel2_BTData_.clear();
    idleClear_.cancel();
}

std::vector<Bytes> StreamReassembler::cutFrames(ByteView piece, FrameSize* frameSize) {
    append(tempReceivedBTData_, piece);
    std::vector<Bytes> frames;
    ByteView rest = tempReceivedBTData_;
    while (!rest.empty()) {
        const std::optional<std::size_t> size = frameSize(rest);
        if (size > rest.size()) break;
        if (size) frames.push_back(toBytes(rest.first(*size)));
        rest = rest.subspan(size.value_or(1));
    }
    tempReceivedBTData_ = toBytes(rest);
    return frames;
}

void StreamReassembler::handleAnalyseByteStuffingDataForBT(ByteView piece) {
    // The tail of a frame whose start was lost.
    if (tempReceivedBTData_.empty() && byteAt(piece, 0) != kBluetoothStuffing.start) return;
    for (int index = 0; const Bytes& frame : cutFrames(piece, stuffedFrameSize)) {
        const ByteView body = ByteView(frame).subspan(1, frame.size() - 2);
        if (body.empty())
            qCDebug(transportLog, "BTv4Log LenErr %d", index);
        else
            deliver_(kBluetoothStuffing.unescape(body), true);
        ++index;
    }
}

void StreamReassembler::handleAnalyseByteStuffingData_C08(ByteView piece, int subProtocolVersion) {
    subProtocolVersion_ = subProtocolVersion;
    c08Packets_.append(piece);
    while (const std::optional<Bytes> packet = c08Packets_.next())
        handleAnalyseByteStuffingData_C08_Level2(*packet, subProtocolVersion);
}

void StreamReassembler::handleAnalyseByteStuffingData_C08_Level2(ByteView packet, int subProtocolVersion) {
    if (c08Packets_.passedOver()) tempReceivedLevel2_BTData_.lose();
    if (packet[0] == kAckCommand) return validateByteStuffing_C08(packet);
    tempReceivedLevel2_BTData_.take(packet, subProtocolVersion);
}

void StreamReassembler::validateByteStuffing_C08(ByteView packet) {
    if (packet.empty()) return;
    isC08Packet(packet) ? deliver_(packet, false) : onBTv4Error_(kNotAPacketError);
}

void StreamReassembler::handleAnalyseByteStuffingData_C10(ByteView piece) {
    for (const Bytes& frame : cutFrames(piece, c10FrameSize)) deliver_(frame, false);
}

// Every whole frame in the buffer goes on at once, so that none waits for a piece that may never come; a half frame
// waits for the rest.
void StreamReassembler::handleAnalyseByteStuffingData_C11(ByteView piece) {
    // C11 has no start marker, so only a pause can end a frame that will never be complete.
    idleClear_ = RunLoop::current().after(*this, kC11IdleLimit, [this] { tempReceivedBTData_.clear(); });
    for (const Bytes& frame : cutFrames(piece, getExpectedCommandLength_C11)) deliver_(frame, false);
}

}  // namespace vantelo::zezov
