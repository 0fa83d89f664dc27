#pragma once

#include "sandbox/cards/Card.h"

namespace vantelo::sandbox {

// A swipe as a ZEZOV reader reports it (format 0x60): masked and whole number, expiry, name, service code, KSN,
// tracks 2 and 3, and a fresh random number, all enciphered under the transport key. The tracks are enciphered once
// more for the acquirer, under a key that depends on the random number.
Bytes zezovSwipePacket(const Card& card, ByteView ksn = "FFFF2015000001E00001"_hex);

// The acquirer's side: the track inside an "encTrack2" or "encTrack3", given the swipe's "randomNumber", both in
// hexadecimal. Nothing when they do not belong together.
std::optional<std::string> openZezovTrack(std::string_view encTrack, std::string_view randomNumber);

// For readers with other packet formats: the track, padded with zeros to the field's size, as openZezovTrack reads it.
Bytes sealZezovTrack(std::string_view track, std::size_t fieldSize, ByteView randomNumber);
// The key that every reader shares with the phone.
Bytes zezovTransportKey();

}  // namespace vantelo::sandbox
