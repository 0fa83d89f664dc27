#pragma once

#include "readers/zezov-transport/TransportTypes.h"

// The FID 61 frame, in which some readers wrap chip and track data: FF 61, a two-byte length, the payload, a CRC-8.
// All texts are hexadecimal.
namespace vantelo::zezov::legacy {

inline constexpr char kInvalidFormat61[] = "Invalid FID 61 checksum";

// The payload of a sound frame, kInvalidFormat61 for a damaged one, and any other text as it is.
QString validateFormat61(const QString& text);

// The fields of a frame that starts at its 61. Nothing unless their lengths are all there; after that, short data
// only shortens the values.
std::optional<TextDict> decodeFID61_EMV(const QString& text);
std::optional<TextDict> decodeFID61_Track(const QString& text);

}  // namespace vantelo::zezov::legacy
