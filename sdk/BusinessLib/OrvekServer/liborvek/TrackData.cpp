#include "sdk/BusinessLib/OrvekServer/liborvek/TrackData.h"

#include <bit>

#include "platform/core/Bytes.h"
#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"

namespace vantelo::businesslib {
namespace {

constexpr std::string_view kBoundary = "3B";
constexpr std::string_view kTrack3Format = "99";
constexpr std::size_t kMaxTrack2Length = 46;
constexpr std::size_t kMaxTrack3Length = 106;

// ISO 7811-2: the XOR of the four data bits of every character, with odd parity. It is not printable.
char GetVerify_CHAR(std::string_view track) {
    const unsigned bits = xorOf(asBytes(track)) & 0x0F;
    return static_cast<char>(std::popcount(bits) % 2 == 0 ? bits | 0x10 : bits);
}

std::string chipCharacters(std::string_view digits) {
    std::string characters;
    for (const char digit : digits) {
        const bool isSign = digit == 'A' || (digit >= 'C' && digit <= 'E');
        if (digit != 'F') characters += isSign ? static_cast<char>(digit - 'A' + ':') : digit;
    }
    return characters;
}

std::optional<std::string> finishTrack(TrackMode mode, std::string_view digits, std::size_t maxLength) {
    const std::string characters = mode == TrackMode::Chip ? chipCharacters(digits) : withoutFiller(digits);
    if (characters.size() > maxLength) return std::nullopt;
    if (mode == TrackMode::Stripe) return characters;
    const std::string track = ';' + characters + '?';
    return track + GetVerify_CHAR(track);
}

std::string_view takeTrack(std::string_view& text) {
    const std::string_view track = text.substr(0, text.find(kBoundary));
    text.remove_prefix(std::min(text.size(), track.size() + kBoundary.size()));
    return track;
}

}  // namespace

std::optional<Tracks> parse_track_data(TrackMode mode, std::string_view text) {
    const auto track2 = finishTrack(mode, takeTrack(text), kMaxTrack2Length);
    const auto track3 = text.starts_with(kTrack3Format) ? finishTrack(mode, takeTrack(text), kMaxTrack3Length) : "";
    if (!track2 || !track3) {
        BUSINESS_LOG("parse_track_data() -para error\r\n");
        return std::nullopt;
    }
    BUSINESS_LOG(" track2 = %s\r\n", kWithheld);
    BUSINESS_LOG(" track3 = %s\r\n", kWithheld);
    return Tracks{*track2, *track3};
}

std::string withoutFiller(std::string_view digits) {
    if (digits.ends_with('F')) digits.remove_suffix(1);
    return std::string(digits);
}

}  // namespace vantelo::businesslib
