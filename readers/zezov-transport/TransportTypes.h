#pragma once

#include <QMap>
#include <QString>

#include "platform/core/Bytes.h"

namespace vantelo::zezov {

// Texts by name: card data, or TLV values by tag, both in upper-case hexadecimal.
using TextDict = QMap<QString, QString>;
// A core's command ids by name.
using CmdSetDict = QMap<QString, int>;

// A client code, from 0 to 13, selects frame format, frequencies, volume and links. These are the ones of our cores.
constexpr int kSwiperClient = 0;
constexpr int kNoClient = 2;
constexpr int kLegacyClient = 4;
constexpr int kIntegratedClient = 13;
// The others, by their frame formats.
constexpr int kC03Client = 1;
constexpr int kC01Client = 3;
constexpr int kC06Client = 5;
constexpr int kC07Client = 6;
constexpr int kStuffedC05Client = 7;
constexpr int kC08AudioClient = 8;
constexpr int kSecondC07Client = 9;
constexpr int kC09Client = 10;
constexpr int kC08PacketClient = 11;
constexpr int kC10Client = 12;

constexpr std::uint8_t kInitCommand = 0x50;
constexpr std::uint8_t kBluetoothStartUpCommand = 0x55;
constexpr std::uint8_t kAckCommand = 0xF1;
constexpr std::string_view kBluetoothStartUpReply = "6607003F000003E801BD";
// The command format that sets bit 7 of a C05 frame's sequence byte.
constexpr int kStartUpFormat = 80;

// The cores also give a meaning to 6 and 10, which this transport never raises.
enum class TransportEvent {
    NoDeviceDetected = 0,
    InitialisationFailed = 1,
    FailedToStart = 2,
    FailedToStop = 3,
    Interrupted = 5,
    NotRunning = 6,
    NotYetStarted = 7,
    Stopped = 8,
    RouteLost = 9,
    Unknown = 10,
    OtherAudioIsPlaying = 11,
    CrcError = 12,
    LengthError = 13,
    InvalidFrame = 14,
};

enum class AudioState { Idle, Running, SignalSent, SignalStart, SignalEnd };

// One C11 channel frame to send: a command, one ready block of an API frame, or, with neither, an acknowledgement.
struct ChannelRequest {
    // kInitCommand goes as a C05 frame.
    std::optional<std::uint16_t> apiCommandID;
    // The command's data; with maxBlockIndex above 0, the block.
    Bytes apiCommandData;
    std::uint8_t cCommandStatus = 0;
    bool isRequireChannelEncryption = false;
    bool isResend = false;
    // False on Bluetooth, which needs no preamble.
    bool isAudioCommand = true;
    int maxBlockIndex = 0;
    int currentBlockIndex = 0;
    // 0 acknowledges.
    std::uint8_t intChannelStatus = 0;
    // Whether the diagnostic text shows the whole channel frame or only its payload.
    bool isLogChannelCommand = true;
    // Read by the Bluetooth LE link only.
    std::optional<bool> isWithResponse;
};

// What a received C11 frame turned out to be. Only a valid one has the other fields.
struct ChannelResult {
    enum class Kind { Valid, CrcError, FormatError, OldFirmwareCommand, BluetoothStartUpResponse };

    Kind kind = Kind::Valid;
    std::uint8_t firstByte = 0;
    bool isResend = false;
    bool isEncrypted = false;
    int maxBlockIndex = 0;
    int currentBlockIndex = 0;
    int channelStatus = 0;
    Bytes channelData;
};

// A valid frame of one of the formats with a one-byte command.
struct ReceivedFrame {
    std::uint8_t cCmdID = 0;
    Bytes data;
    // The sequence byte of the last C05 frame that had one.
    std::uint8_t cResendByte = 0;
    // Of a ZAdirud generic reply, as four hexadecimal digits.
    QString cmdSetID;
};

struct CommandHistoryEntry {
    int cCmdID = 0;
    bool isReceived = false;
    bool isResend = false;
    // Noted on Bluetooth classic only.
    bool isSentAck = false;

    bool operator==(const CommandHistoryEntry&) const = default;
};

// What a client code stands for.
struct ClientSettings {
    int audioCallbackCode = 0;
    double outputFrequency = 0;
    double inputFrequency = 0;
    double audioVolume = 1.0;
    bool isHideSystemVolumePopup = true;
    bool isEnableCommandHistory = false;
    bool isEnableAudio = false;
    bool isEnableBTv2 = false;
    bool isEnableBTv4 = false;
};

}  // namespace vantelo::zezov
