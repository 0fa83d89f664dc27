#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantelo::businesslib {

enum class TrackMode { Chip, Stripe };

struct Tracks {
    std::string track2;
    std::string track3;  // Empty when the card has none.
};

// Splits a reader's track text: digits, "D" as the separator, "F" as filler and "3B" after each track.
// A stripe's tracks stay in that form; a chip's get "=", the sentinels and the LRC character.
// Nothing when a track is longer than a card can hold.
std::optional<Tracks> parse_track_data(TrackMode mode, std::string_view text);

// Without the "F" that fills an odd number of digits up to whole bytes.
std::string withoutFiller(std::string_view digits);

}  // namespace vantelo::businesslib
