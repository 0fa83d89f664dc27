#pragma once

#include <cstdint>

namespace vantelo::aldun {

// The reader's commands: the class in the high byte, the code in the low one. A reply repeats both.
enum class Op : std::uint16_t {
    GetKsn = 0x0200,
    GetRandom = 0x0202,
    Swipe = 0x0203,
    Encrypt = 0x0204,
    GetPin = 0x0205,
    Mac = 0x0206,
    GetTrackCipher = 0x0207,
    ConOper = 0x0208,
    ReNewKey = 0x0210,
    ReNewVendorTerminal = 0x0211,
    GetVendorTerminal = 0x0212,
    EncryptPin = 0x0220,
    InitApp = 0x0221,
    Decrypt = 0x0222,
    GetExtKsn = 0x0280,
    UserInput = 0x0287,
    ExtConOper = 0x0288,
    ExtCtrlConOper = 0x0293,
    ReadCard = 0x02A0,
    PassThrough = 0x02FF,
    GetCardNo = 0x0300,
    GetTrackPlaintext = 0x0301,
    Exit = 0x0907,
    BatteryLevel = 0x0908,
    RepeatAnswer = 0x0909,
    DeviceInfo = 0x091B,
    UpdateParameters = 0x0922,
    CompleteChip = 0x0923,
    ReNewMasterKeys = 0x0926,
    SetDateTime = 0x0931,
    GetDateTime = 0x0932,
    SaveParameters = 0x0933,
    GetParameters = 0x0934,
    FlowNumber = 0x0935,
    StoreData = 0x0936,
    ReNewMasterKeyRecord = 0x0937,
    PrinterState = 0x0B00,
    Print = 0x0B01,
    Cashbox = 0x0B02,
    Display = 0x0D00,
};

// The status byte of a reply.
namespace status {
inline constexpr int kSuccess = 0x00;
inline constexpr int kTimedOut = 0x01;
inline constexpr int kWaitingForCard = 0x80;
inline constexpr int kBadSwipe = 0x81;
inline constexpr int kBusyWithChip = 0x84;
inline constexpr int kChipFailed = 0x86;
inline constexpr int kUnknownCommand = 0xF2;
inline constexpr int kCommandFailed = 0xFC;
// Any other status stops the parser before it looks at the command.
inline constexpr int kDispatched[] = {kSuccess,    kTimedOut, kWaitingForCard, kBadSwipe,     kBusyWithChip,
                                      kChipFailed, 0x87,      kUnknownCommand, kCommandFailed};
}  // namespace status

// What the parser leaves for the link to report.
enum class ParseCode {
    Record = 0,
    PackageSent = 1,
    TooShort = -1,
    // The reply runs past its frame.
    Malformed = -2,
    TimedOut = -3,
    WaitingForCard = -4,
    CardDelivered = -5,
    ChipInserted = -7,
    Busy = -8,
    // The Bluetooth parser has made the callback itself.
    Answered = -9,
    // Only the audio link reports these four as errors.
    ChipFailed = -9,
    BadSwipe = -10,
    UnknownCommand = -11,
    CommandFailed = -12,
    BusyWithChip = -18,
    KsnDelivered = -100,
    Reported = -200,
};

}  // namespace vantelo::aldun
