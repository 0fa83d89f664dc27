#pragma once

#include "readers/aldun/AldunListener.h"
#include "readers/aldun/protocol/Reply.h"

// Each layout reads a reply's data into its record. The caller asks the cursor whether that went well.
namespace vantelo::aldun::layout {

inline constexpr std::size_t kPanSize = 8;
inline constexpr std::size_t kMacSize = 8;
inline constexpr std::size_t kKsnSize = 8;
inline constexpr std::size_t kSerialSize = 10;

template <Field RetData::*field>
void wholeData(Reply& reply) {
    reply.storeData(reply.record.*field);
}

void ksnAndVersion(Reply& reply);
void ksnAndSerial(Reply& reply);
void psamAndSerial(Reply& reply);
void vendorAndTerminal(Reply& reply);
void cardNumber(Reply& reply);
void plainTracks(Reply& reply);
void plainTracksAndPan(Reply& reply);
void trackCipherAndPan(Reply& reply);
void mac(Reply& reply);
void macAndCopy(Reply& reply);
void operation(Reply& reply);
void passThrough(Reply& reply);
void storedData(Reply& reply);
void chipCompletion(Reply& reply);
// The device information: its first byte, and then the rest.
void deviceKind(Reply& reply);
void bluetoothDeviceFields(Reply& reply);
void audioDeviceFields(Reply& reply);

// The card reads whose result goes to onDecodeCompleted() ...
void bluetoothCard(Reply& reply);
void audioCard(Reply& reply);
void audioSwipe(Reply& reply);
DecodedCard decodedCard(const Reply& reply);

// ... and those whose result stays in the record.
void bluetoothCardRecord(Reply& reply);
void audioCardRecord(Reply& reply);

}  // namespace vantelo::aldun::layout
