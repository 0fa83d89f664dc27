#pragma once

#include "readers/zezov-transport/TransportTypes.h"

namespace vantelo::zezov {

// The card data of a swipe packet, whose first byte names its format; or, under the one key "Error", why there is
// none. Format 0x61 is read differently by each core.
TextDict decodeTrackDataPacketFormat(ByteView packet, int clientCode);
// The same for the swiper's format 0x65.
TextDict decodeTrackDataPacketFormat_TlvFormat(ByteView packet);
// Elements with a one-byte tag and a one-byte length, their values in hexadecimal.
QMap<int, QString> decodeCardDataTlv(ByteView bytes);

// Triple DES in CBC mode under the transport key. Empty unless the data is whole blocks.
Bytes decipherWithTransportKey(ByteView data);
Bytes encipherWithTransportKey(ByteView data);

}  // namespace vantelo::zezov
