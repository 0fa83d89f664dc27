#pragma once

#include "platform/core/Clock.h"
#include "readers/zezov-transport/TransportTypes.h"

namespace vantelo::zezov {

// What the swiper core can send, in the order of the command table.
enum class SwiperCmd {
    GetKsn_2k,
    SwipeMode_Freq,
    SwipeWithWorkingKey,
    SwipeWithRandomNumber,
    GetKsn,
    GetFirmwareVersion,
    GetBatteryVoltage,
    SetMasterKey,
    ExchangeAPDU,
    BatchExchangeAPDU,
    EncryptExternalData,
    EncryptDataWithWK,
    SetKey,
    Generic,
    GenericEncryptData,
    GenericSetMasterKey,
    PadSwipeWithWorkingKey,
    PadSwipeWithAmount,
    PadSwipeMode_Freq,
    PinEntryMode_Freq,
    PinEntryMode,
    SendPINKeyLocation,
};

// Ids that only the reader sends.
enum SwiperReply : std::uint8_t {
    kPinKeyResponse = 0x98,
    kEpbResult = 0x99,
    kSwipeError_TimeoutError = 0xF0,
    kSwipeError_CommError = 0xFD,
    kSwipeError_CrcError = 0xFE,
    kSwipeError_SwipeFailError = 0xFF,
};

struct SwiperError {
    int code = 0;
    QString message;
};

// The errors that stand for a refusal as well as for silence.
inline const SwiperError kSwipeNotStarted{-13, "ERROR_FAIL_TO_START_CARD_SWIPE"};
inline const SwiperError kNoApduResponse{-14, "ERROR_FAIL_TO_RECEIVE_APDU_RESPONSE"};
inline const SwiperError kNotEncrypted{-15, "ERROR_FAIL_TO_ENCRYPT_DATA"};

constexpr Duration kSwipeWait = 17500ms;

struct SwiperCommand {
    SwiperCmd cmd;
    const char* name;
    // The command byte, or the frequency of the tone that stands for the command.
    int value;
    // What a missing answer is reported as; nothing for a plain time-out.
    std::optional<SwiperError> silence;
    // For the answer; nothing for the client's ordinary wait.
    std::optional<Duration> wait;

    bool isTone() const { return value > UINT8_MAX; }
    bool isSwipe() const;
    bool isPadSwipe() const;
};

enum class FormatPart {
    FormatID,
    LengthOfPan,
    PAN,
    First6DigitOfPan,
    First4DigitOfPan,
    Last4DigitOfPan,
    ExpiryDate_YYMM,
    BytesAfterFirstCaretSymbol,
    PartialTrack,
    KSN,
    Track1Length,
    Track2Length,
    Track3Length,
    TrackLength,
    TrackData,
    EncTrack,
    EncTrack2,
    EncTrack3,
    RandomNumber,
    ServiceCode,
    MAC,
    PSAM,
    TerminalNo,
    IccNo,
    EncryptedWorkingKey,
    PinEntryFlag,
    Checksum,
};

// The swiper's vocabulary: its commands and replies, and the layouts of its card data.
class ZAdirud_FormatProtocol {
public:
    using Layout = std::vector<std::pair<FormatPart, std::size_t>>;

    static const SwiperCommand& command(SwiperCmd cmd);
    static const CmdSetDict& GetCmdSetDict();
    // Empty for an unknown id. The low byte of a tone's frequency counts only when nothing else has that id.
    static QString getCmdNameByCmdID(std::uint8_t id);

    // The parts with their lengths in bytes; none for an id without a layout.
    static Layout GetArrFormatIdComponentDescAndLength(std::uint8_t formatID);
    static int GetKsnExactLengthWithFormatID(std::uint8_t formatID, int ksnResultFieldLength);
};

}  // namespace vantelo::zezov
