#pragma once

#include <algorithm>

#include "readers/zezov-transport/TransportTypes.h"

namespace vantelo::zezov {
namespace legacy {

// The ids of the old firmware's frames. Mostly the phone's is even, and the reader's on the same matter the next one.
// clang-format off
enum class Cmd : std::uint8_t {
    None = 0x00,
    SetAmount = 0x04,             AmountRequest = 0x05,
    SelectApplication = 0x06,     ApplicationList = 0x07,
    GetDeviceInfo = 0x08,         DeviceInfo = 0x09,
    EnterPin = 0x0A,              PinRequest = 0x0B,
    Connectivity = 0x0C,          ConnectivityRequest = 0x0D,
    OnlineResult = 0x12,          OnlineRequest = 0x0F,
                                  TransactionResult = 0x11,
                                  BatchData = 0x15,
                                  TransactionLog = 0x17,
                                  ReversalData = 0x19,
                                  AdviceRequest = 0x1B,
    Referral = 0x1C,              ReferralRequest = 0x1D,
                                  DisplayMessage = 0x21,
                                  ClearDisplay = 0x23,
    FinalConfirm = 0x24,          FinalConfirmRequest = 0x25,
    PowerOnIcc = 0x26,            IccPoweredOn = 0x27,
    PowerOffIcc = 0x28,           IccPoweredOff = 0x29,
    GetKsn = 0x2A,                Ksn = 0x2B,
    GetEmvCardData = 0x2C,        EmvCardData = 0x2D,
    PowerOnNfc = 0x36,            NfcPoweredOn = 0x37,
    PowerOffNfc = 0x38,           NfcPoweredOff = 0x39,
    NfcExchange = 0x3A,           NfcData = 0x3B,
    ReadFelica = 0x3C,            FelicaData = 0x3D,
    FastNfcExchange = 0x3E,
    EncryptPin = 0x40,            EncryptedPin = 0x41,
    EncryptData = 0x42,           EncryptedData = 0x43,
    VerifyID = 0x44,              VerifyIDRequest = 0x45,
    UpdateSetting = 0x46,         SettingUpdated = 0x47,
    ReadSetting = 0x48,           SettingValue = 0x49,
                                  FailureMessage = 0x4D,
                                  PowerDown = 0x4E,
    GetNewDeviceInfo = 0x50,      NewDeviceInfo = 0x51,
    ExchangeApdu = 0x76,          ExchangedApdu = 0x77,
    SendApdu = 0x78,              ApduResponse = 0x79,
    CheckCard = 0x7A,             CardStatus = 0x7B,
    CancelCheckCard = 0x7E,
    TerminalTime = 0x80,          TerminalTimeRequest = 0x81,
    StartEmv = 0x86,              StartEmvResult = 0x87,
    StartEmvWithData = 0x87,
                                  FinancialConfirmation = 0x93,
                                  AuthorisationRequest = 0x95,
                                  FinancialRequest = 0x97,
    Ack = kAckCommand,
};
// clang-format on

constexpr std::uint8_t byteOf(Cmd id) {
    return static_cast<std::uint8_t>(id);
}

constexpr bool isOneOf(Cmd id, std::initializer_list<Cmd> ids) {
    return std::ranges::find(ids, id) != ids.end();
}

// Most commands' data begins with it.
inline constexpr std::uint8_t kAdditionalDataByte = 0x10;
// What an ExchangeApdu frame and its answer are: an exchange of its own, or an entry of a batch.
inline constexpr std::uint8_t kSingleExchange = 0x1B, kBatchExchange = 0x21;

}  // namespace legacy

// The vocabulary of the old firmware, by which the transport and the core recognise a frame.
class DezErezo0_FormatProtocol {
public:
    static const CmdSetDict& GetCmdSetDict();
    static std::optional<legacy::Cmd> getCmdIdByCmdName(const QString& name);
    // Empty for an unknown id. 0x87 has two names, and gives that of the reader's message.
    static QString getCmdNameByCmdID(legacy::Cmd id);
};

}  // namespace vantelo::zezov
