#pragma once

#include "platform/core/Bytes.h"

// 03 00, length, CLASS, CODE, (in a reply: status,) data length, data, CRC-16/MODBUS low byte first, 40.
namespace vantelo::businesslib {

// CLASS in the high byte, CODE in the low.
enum class Command : std::uint16_t {
    ExternalAuth = 0xA101,
    LoadAuthKey = 0xA102,
    GetTsk = 0xA106,
    WriteGasCard = 0xC101,
    ReadGasCard = 0xC102,
    VerifyGasCard = 0xC103,
    IcCommunication = 0xD505,
    DeviceInfo = 0xE101,
    ReadCard = 0xE102,
    Random = 0xE103,
    DeviceAuth = 0xE104,
    WorkKeys = 0xE106,
    Cancel = 0xE212,
    Pin = 0xE213,
    FirmwareInfo = 0xE221,
    FirmwareBlock = 0xE2FA,
    IcDebit = 0xE302,
    ReversalInfo = 0xE305,
};

enum ReaderStatus : std::uint8_t {
    kReaderOk = 0x00,
    kReversalPending = 0x40,
    kChipCardSwiped = 0x58,
    kBatteryLow = 0x5A,
    kChipRefused = 0x91,
    kReaderTimeout = 0x92,
    kSwipeFailed = 0x93,
    kCancelledOnReader = 0x99,
    kChipCardInserted = 0xA0,
};

inline constexpr std::uint8_t kFrameStart = 0x03;
inline constexpr std::uint8_t kFrameEnd = 0x40;
inline constexpr std::size_t kShortestReply = 12;

enum FrameCheck { kFrameOk = 0, kBadStartByte = 32, kReaderRefused = 33, kBadCrc = 34, kBadEndByte = 35 };

struct ReaderReply {
    FrameCheck check = kFrameOk;
    Command command{};
    std::uint8_t status = kReaderOk;
    Bytes data;  // Empty unless the frame is sound.

    bool isSound() const { return check == kFrameOk || check == kReaderRefused; }
    bool ok() const { return check == kFrameOk; }
};

Bytes businesslib_sendto_mpos(Command command, ByteView data = {});
ReaderReply businesslib_recvfrom_mpos(ByteView frame);

// The "status" of an answer: "00", "02" for a bad frame, the reader's status if it is among those that the answer
// passes on, and "01" for any other.
std::string replyStatus(const ReaderReply& reply, std::initializer_list<std::uint8_t> passedOn = {kBatteryLow});
// {"status": ...} and nothing more.
std::string statusAnswer(std::string_view status);

}  // namespace vantelo::businesslib
