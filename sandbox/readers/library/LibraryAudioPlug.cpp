/*
 * Turns line samples into bytes for a LibraryLink and its outgoing bytes into samples, one bit per
 * cell and eleven cells per byte. Levels gather in levels_ until 220 are there; the decoded byte
 * then goes to receive(), or is dropped if a check fails. A faint sample clears them, so a pause
 * between bytes realigns the decoder. Outgoing bytes come through otherLink, which the constructor
 * binds to say().
 */
#include "sandbox/readers/library/LibraryAudioPlug.h"

#include <bitset>

namespace vantelo::sandbox {
namespace {

constexpr std::size_t kCell = 20, kCells = 11;
constexpr int kFaintest = 1000;

}  // namespace

LibraryAudioPlug::LibraryAudioPlug(LibraryLink& reader) : reader_(reader) {
    reader.otherLink = guarded(*this, [this](ByteView bytes) { say(bytes); });
}

void LibraryAudioPlug::hear(std::span<const Sample> samples, AudioFormat) {
    for (const Sample sample : samples) {
        if (std::abs(sample * gain) < kFaintest) {
            levels_.clear();
            continue;
        }
        levels_.push_back(sample * gain > 0);
        if (levels_.size() < kCell * kCells) continue;
        if (const auto byte = heardByte()) reader_.receive(concat(*byte));
        levels_.clear();
    }
}

std::optional<std::uint8_t> LibraryAudioPlug::heardByte() const {
    std::bitset<kCells> cells;
    for (std::size_t cell = 0; cell < kCells; ++cell) {
        const std::size_t first = cell * kCell + kCell / 4;
        // The level flips at each cell border, and in mid-cell only for a 1, so equal levels on
        // both sides of a border mean misaligned sound.
        if (cell > 0 && levels_[first] == levels_[first - kCell / 2]) return std::nullopt;
        cells[cell] = levels_[first] != levels_[first + kCell / 2];
    }
    // The ones must be odd in number: 0x03 has two, its parity bit is 0 and the stop bit adds the
    // third.
    if (cells[0] || !cells[kCells - 1] || cells.count() % 2 == 0) return std::nullopt;
    return static_cast<std::uint8_t>(cells.to_ulong() >> 1);
}

void LibraryAudioPlug::say(ByteView bytes) {
    auto level = static_cast<Sample>(INT16_MAX * gain);
    const auto hold = [&](std::size_t length) {
        speak(std::vector<Sample>(length, level = static_cast<Sample>(-level)));
    };
    for (const std::uint8_t byte : bytes) {
        const std::bitset<8> data(byte);
        // Written from the stop bit back to the start bit.
        const std::bitset<kCells> cells((data.count() % 2 ? "11" : "10") + data.to_string() + "0");
        for (std::size_t cell = 0; cell < kCells; ++cell) {
            hold(cells[cell] ? kCell / 2 : kCell);
            if (cells[cell]) hold(kCell / 2);
        }
    }
}

}  // namespace vantelo::sandbox
