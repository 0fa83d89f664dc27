#pragma once

#include "readers/zezov-transport/TransportTypes.h"

namespace vantelo::zezov {

// The name of a message in the command table. The names are spelled as the readers' maker spells them, and the core
// reads meaning from them: "Ack", "checkCard", "startEmv".
using CommandName = std::string_view;

inline constexpr CommandName kBluetoothStartUp = "kCmdSet_BluetoothStartUp_0x55";
inline constexpr CommandName kInit = "HostCmd_Init_0x50";
inline constexpr CommandName kInitResult = "DeviceResult_Init_0x5001";
inline constexpr CommandName kCheckCard = "HostCmd_CheckCardMode_0x8100";
inline constexpr CommandName kCheckCardAck = "DeviceAck_EnableCheckCardModeAck_0x0101";
inline constexpr CommandName kStartEmv = "HostCmd_StartEmv_0x8200";
inline constexpr CommandName kEnableAmountMode = "HostCmd_EnableAmountMode_0x8202";
inline constexpr CommandName kGetPhoneNumber = "HostCmd_GetPhoneNumber_0x823A";
inline constexpr CommandName kSendPrintData = "HostCmd_SendPrintData_0x8108";
inline constexpr CommandName kDiduzExchangeApdu = "HostCmd_diduzExchangeApdu_0x8234";

// The status of a channel frame without payload.
namespace channel {
inline constexpr int kAck = 0;
inline constexpr int kCrcError = 1;
inline constexpr int kFormatError = 2;
inline constexpr int kBlockMissing = 6;
}  // namespace channel

// The table that ties the names of the new firmware's messages to their ids. Those of the phone have bit 15 set.
class EmvDevice_FormatProtocol {
public:
    static constexpr int kNoId = -1;

    static CmdSetDict GetCmdSetDict();
    // Nothing for an unknown name or a placeholder.
    static std::optional<std::uint16_t> idOf(CommandName name);
    // Empty for an unknown id.
    static CommandName getCommandNameByCommandID(std::uint16_t id);
};

}  // namespace vantelo::zezov
