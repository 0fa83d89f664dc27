#pragma once

#include "platform/core/Bytes.h"

// ZEZOV frames as a reader sees them. Parsing gives nothing for a wrong length or CRC.
namespace vantelo::sandbox {

std::uint8_t zezovCrc8(ByteView bytes);
// The bytes, then their CRC-8.
Bytes withZezovCrc8(ByteView bytes);
// The bytes, then the check byte that old firmware adds to the data of some replies.
Bytes withZezovCheckByte(ByteView bytes);

// New firmware (C11). The phone puts 10 before the header; the reader does not.
struct ZezovChannelFrame {
    static constexpr std::uint8_t kResend = 0x40;

    // Encryption, resend, and in the low three bits the channel status.
    std::uint8_t header = 0;
    int lastBlock = 0;
    int block = 0;
    // Empty in an acknowledgement.
    Bytes payload;

    static std::optional<ZezovChannelFrame> fromHost(ByteView bytes);
    Bytes toHost() const;
};

// Old firmware, and the start-up command of all firmware (C05). An acknowledgement has no sequence and no length.
struct ZezovCommandFrame {
    static constexpr std::uint8_t kAcknowledgement = 0xF1;

    std::uint8_t id = 0;
    std::uint8_t sequence = 0;
    Bytes data;

    static std::optional<ZezovCommandFrame> fromHost(ByteView bytes);
    Bytes toHost() const;
};

}  // namespace vantelo::sandbox
