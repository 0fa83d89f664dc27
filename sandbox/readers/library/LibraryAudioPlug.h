#pragma once

#include "sandbox/links/SandboxAudioJack.h"
#include "sandbox/readers/library/LibraryLink.h"

namespace vantelo::sandbox {

// Puts a reader of the library on the audio jack in place of Bluetooth. It samples each half of a bit cell in the
// middle, and insists on parity and stop bit.
class LibraryAudioPlug : public AudioDevice {
public:
    explicit LibraryAudioPlug(LibraryLink& reader);

    void hear(std::span<const Sample> samples, AudioFormat format) override;

    // Of the line, in both directions. A negative one inverts it.
    double gain = 1;

private:
    void say(ByteView bytes);
    std::optional<std::uint8_t> heardByte() const;

    LibraryLink& reader_;
    // The levels since the start of the byte being heard.
    std::vector<bool> levels_;
};

}  // namespace vantelo::sandbox
