#include "readers/zezov-transport/bluetooth/Packets.h"

#include "readers/zezov-transport/FrameFields.h"

namespace vantelo::zezov {

std::vector<Bytes> cutIntoPieces(ByteView bytes, std::size_t pieceSize) {
    std::vector<Bytes> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
        pieces.push_back(toBytes(bytes.subspan(at, std::min(pieceSize, bytes.size() - at))));
    return pieces;
}

std::uint8_t calculateC08_BleChecksum(ByteView bytes) {
    return -sumOf(bytes);
}

Bytes c08DataPacket(ByteView data) {
    const Bytes head = concat(kC08DataPacket, data.size(), data);
    return concat(head, calculateC08_BleChecksum(head));
}

std::vector<Bytes> repackageForC08_BLE_Array(ByteView frame, std::size_t subDataSize) {
    const auto closed = [](ByteView packet) { return concat(packet, calculateC08_BleChecksum(packet)); };
    if (frame.size() < 2) return {};
    const ByteView message = frame.subspan(1);
    // An acknowledgement already has a packet's shape; the checksum takes the place of its CRC.
    if (message.front() == kAckCommand) return {closed(message.first(message.size() - 1))};
    std::vector<Bytes> packets = cutIntoPieces(message, subDataSize);
    for (Bytes& piece : packets) piece = c08DataPacket(piece);
    return packets;
}

Bytes accessoryFrame(ByteView data) {
    const std::size_t length = data.size();
    return concat("95 19"_hex, length + 8, "1B 12 82"_hex, length, data, 0xF5 - sumOf(data) - 2 * length);
}

}  // namespace vantelo::zezov
