#pragma once

#include <QString>

#include "platform/core/Bytes.h"

// How an Aldun reader's tracks travel to the app server: each as digits, with D for "=" and at least one F up to a
// whole block, under triple DES (ECB) with the first 16 bytes of the data key. Track 3, if any, follows track 2.
namespace vantelo::sandbox {

struct AldunTracks {
    std::string track2;
    std::string track3;
};

// The acquirer's copy of the working key.
inline const Bytes kAldunWorkingKey = "b7e29a04c1d85f36e0a9c42d7b18f5e03a6d9c21"_hex;

// Empty for an empty track.
Bytes encipherAldunTrack(std::string track, ByteView dataKey);
// Takes the hexadecimal text that the app sends as "track2". Nothing when it is damaged or under another key.
std::optional<AldunTracks> decipherAldunTracks(const QString& cipherText, ByteView dataKey = kAldunWorkingKey);

}  // namespace vantelo::sandbox
