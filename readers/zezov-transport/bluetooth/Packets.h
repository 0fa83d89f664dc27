#pragma once

#include "readers/zezov-transport/TransportTypes.h"

// How outgoing frames are cut and wrapped for the two Bluetooth links.
namespace vantelo::zezov {

// Whether a client's Bluetooth LE writes wait for the link's confirmation.
inline bool confirmsWrites(int clientCode) {
    return clientCode == kC08PacketClient || clientCode == kC10Client;
}

std::vector<Bytes> cutIntoPieces(ByteView bytes, std::size_t pieceSize);
// What makes a packet's bytes sum to 0.
std::uint8_t calculateC08_BleChecksum(ByteView bytes);
// The data packet that carries these bytes.
Bytes c08DataPacket(ByteView data);
// The packets that carry a C08 frame without its start marker.
std::vector<Bytes> repackageForC08_BLE_Array(ByteView frame, std::size_t subDataSize);
Bytes accessoryFrame(ByteView data);

}  // namespace vantelo::zezov
