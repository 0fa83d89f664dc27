#pragma once

#include <functional>

#include "platform/core/Bytes.h"

// The audio jack's modem: biphase mark at 20 samples to the bit. A byte is a start bit, eight data bits from the
// lowest, even parity and a stop bit.
namespace vantelo::sdk {

std::vector<std::int16_t> audio_codec_pack_wave(ByteView bytes);

// The receiver. It goes by the time between level changes, so polarity does not matter. It checks neither parity nor
// stop bit: the reader frame's CRC covers them.
class AudioCodec {
public:
    // A byte, when the sample completes one.
    std::optional<std::uint8_t> audio_codec_handle_wave(std::int16_t sample);

private:
    enum class Level { Idle, Low, High };

    std::optional<bool> bitOfRun(std::uint8_t length);
    std::optional<std::uint8_t> assemble(bool bit);

    Level level_ = Level::Idle;
    std::uint8_t runLength_ = 0;
    int quietSamples_ = 0;
    bool hasFirstHalf_ = false;

    // Nothing while it waits for a start bit.
    std::optional<int> position_;
    unsigned bits_ = 0;
};

}  // namespace vantelo::sdk
