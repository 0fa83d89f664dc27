#pragma once

#include "sdk/BusinessLib/Pboc/Kernel.h"

// The data objects that the kernel hands to its caller.
namespace vantelo::businesslib::pboc {

// The present elements among those that the list names, the card's before the terminal's. Nothing for a malformed
// list or more than 255 bytes.
std::optional<Bytes> organize_tag(const Kernel& k, ByteView list);

// What the host needs to authorise, and what a reversal needs.
Bytes authorisationObjects(const Kernel& k);
Bytes completionObjects(const Kernel& k);
// What the card said last, and the results of the issuer's scripts.
Bytes feedbackObjects(const Kernel& k);

// Track 2 as object 57, enciphered under the track key behind the prefix and the reader's serial.
std::optional<Bytes> encipheredTrack(const Kernel& k, ByteView prefix, ByteView track);
// The objects with their first 57 replaced by its enciphered form; nothing when they are malformed.
std::optional<Bytes> encry_track2(const Kernel& k, ByteView objects, ByteView prefix);

// Each nibble as the character 0x30 + nibble, without a final "?".
std::string track_to_ascii(ByteView track);

}  // namespace vantelo::businesslib::pboc
