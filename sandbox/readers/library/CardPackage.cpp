/*
 * Deciphers a card data package and gives out its text only if the whole layout holds.
 */
#include "sandbox/readers/library/CardPackage.h"

#include <algorithm>

#include "platform/core/ByteReader.h"
#include "sandbox/wire/Ciphers.h"

namespace vantelo::sandbox {

std::optional<std::string> openCardPackage(std::string_view hex, ByteView key) {
    const Bytes clear = decryptEcb(key, fromHex(hex).value_or(Bytes()));
    // The layout is a length byte, 1 to 8 non-zero pad bytes, a two-byte length, the text, and at
    // most 7 zeros.
    ByteReader in(clear);
    const ByteView pad = in.take(in.u8());
    const std::string text = in.text(in.u16());
    const ByteView fill = in.rest();
    const bool isPadSound = !pad.empty() && pad.size() <= 8 && std::ranges::count(pad, 0) == 0;
    const bool isFillSound = fill.size() < 8 && std::ranges::count(fill, 0) == std::ssize(fill);
    return in.ok() && isPadSound && isFillSound ? std::optional(text) : std::nullopt;
}

}  // namespace vantelo::sandbox
