#include "readers/zezov/EmvDevice_FormatProtocol.h"

#include <algorithm>

#include "platform/core/QtBytes.h"

namespace vantelo::zezov {
namespace {

struct Command {
    CommandName name;
    std::optional<std::uint16_t> id;
};

constexpr Command kCommands[] = {
    // Start-up.
    {"kCmdSet_BluetoothStartUp_0x55", 0x55},
    {"kCmdSet_StartUp_0x66", 0x66},
    {"HostCmd_Init_0x50", 0x50},
    {"DeviceResult_Init_0x5001", 0x5001},
    // Power-off notice.
    {"DeviceResult_PowerOff_0x0010", 0x0010},
    // Login.
    {"HostCmd_RequestLogin_0x800A", 0x800A},
    {"DeviceResult_RequestLogin_0x000B", 0x000B},
    // Logout.
    {"HostCmd_RequestLogout_0x800C", 0x800C},
    {"DeviceResult_RequestLogout_0x000D", 0x000D},
    // Power off.
    {"HostCmd_PowerOffDevice_0x8004", 0x8004},
    {"DeviceAck_PowerOffDevice_0x0005", 0x0005},
    // Cancel.
    {"HostCmd_GenericCancel_0x8010", 0x8010},
    {"DeviceResult_GenericCancel_0x0011", 0x0011},
    // Device information.
    {"HostCmd_GetDeviceInfo_0x8000", 0x8000},
    {"DeviceResult_GetDeviceInfo_0x0001", 0x0001},
    // Key serial numbers.
    {"HostCmd_GetKsn_0x8238", 0x8238},
    {"DeviceResult_GetKsn_0x0239", 0x0239},
    // EMV card data.
    {"HostCmd_GetEmvCardData_0x822E", 0x822E},
    {"DeviceAck_GetEmvCardData_0x022F", 0x022F},
    {"DeviceResult_GetEmvCardData_0x0230", 0x0230},
    {"HostAck_GetEmvCardData_0x8231", 0x8231},
    // Check card.
    {"HostCmd_CheckCardMode_0x8100", 0x8100},
    {"DeviceAck_EnableCheckCardModeAck_0x0101", 0x0101},
    {"DeviceResult_ReturnCheckCardResult_0x0102", 0x0102},
    {"HostAck_ReturnCheckCardResult_0x8103", 0x8103},
    // Reader asks for a card.
    {"DeviceCmd_DeviceRequestCard_0x023E", 0x023E},
    {"HostAck_DeviceRequestCard_0x823F", 0x823F},
    // Clear display.
    {"DeviceCmd_RequestClearDisplay_0x0006", 0x0006},
    {"HostAck_RequestClearDisplay_0x8007", 0x8007},
    // Display text.
    {"DeviceCmd_RequestDisplayText_0x0008", 0x0008},
    {"HostAck_RequestDisplayTextAck_0x8009", 0x8009},
    // Start EMV.
    {"HostCmd_StartEmv_0x8200", 0x8200},
    {"DeviceAck_StartEmv_0x0201", 0x0201},
    // Amount entry on the reader.
    {"HostCmd_EnableAmountMode_0x8202", 0x8202},
    {"DeviceAck_EnableAmountMode_0x0203", 0x0203},
    {"DeviceCmd_ReturnAmountResult_0x0204", 0x0204},
    {"HostAck_ReturnAmountResult_0x8205", 0x8205},
    // Amount confirmation.
    {"DeviceCmd_ReturnAmountConfirmResult_0x0208", 0x0208},
    {"HostAck_ReturnAmountConfirmResult_0x8209", 0x8209},
    // Set amount.
    {"DeviceCmd_RequestSetAmount_0x0240", 0x0240},
    {"HostAck_RequestSetAmount_0x8241", 0x8241},
    {"HostCmd_SetAmount_0x8206", 0x8206},
    {"DeviceAck_SetAmount_0x0207", 0x0207},
    // Terminal time.
    {"DeviceCmd_RequestTerminalTime_0x0110", 0x0110},
    {"HostAck_RequestTerminalTime_0x8111", 0x8111},
    {"HostCmd_sendTerminalTime_0x8114", 0x8114},
    {"DeviceAck_sendTerminalTime_0x0115", 0x0115},
    // Application selection.
    {"DeviceCmd_RequestSelectApplication_0x020A", 0x020A},
    {"HostAck_RequestSelectApplication_0x820B", 0x820B},
    {"HostResult_SelectApplication_0x820C", 0x820C},
    {"DeviceAck_SelectApplication_0x020D", 0x020D},
    // PIN entry request.
    {"DeviceCmd_RequestPinEntry_0x0212", 0x0212},
    {"HostAck_RequestPinEntry_0x8213", 0x8213},
    {"HostResult_sendPinEntryResult_0x8214", 0x8214},
    {"DeviceAck_sendPinEntryResult_0x0215", 0x0215},
    // PIN entry on the reader.
    {"HostCmd_StartPinEntry_0x8104", 0x8104},
    {"DeviceAck_StartPinEntry_0x0105", 0x0105},
    {"DeviceResult_ReturnPinEntryResult_0x0106", 0x0106},
    {"HostAck_ReturnPinEntryResult_0x8107", 0x8107},
    // Final confirmation.
    {"DeviceCmd_RequestFinalConfirm_0x0228", 0x0228},
    {"HostAck_RequestFinalConfirm_0x8229", 0x8229},
    {"HostCmd_finalConfirm_0x822A", 0x822A},
    {"DeviceAck_finalConfirm_0x022B", 0x022B},
    // Identity verification.
    {"DeviceCmd_RequestVerifyID_0x0232", 0x0232},
    {"HostAck_RequestVerifyID_0x8233", 0x8233},
    {"HostResult_VerifyID_0x822C", 0x822C},
    {"DeviceAck_VerifyID_0x022D", 0x022D},
    // Server connectivity.
    {"HostCmd_CheckServerConnectivity_0xXXXX", 0x0000},
    // Online processing.
    {"DeviceCmd_LargeEmvData_0x0248", 0x0248},
    {"HostAck_LargeEmvData_0x8249", 0x8249},
    {"HostCmd_sendOnlineProcessResult_0x8218", 0x8218},
    {"DeviceAck_sendOnlineProcessResult_0x0219", 0x0219},
    // Transaction result.
    {"DeviceCmd_ReturnTransactionResult_0x0226", 0x0226},
    {"HostAck_ReturnTransactionResult_0x8227", 0x8227},
    // Firmware update.
    {"HostCmd_OTA_0x8300", 0x8300},
    {"DeviceResult_OTA_0x0301", 0x0301},
    // Echo.
    {"HostCmd_Echo_0x800E", 0x800E},
    {"DeviceResult_Echo_0x000F", 0x000F},
    // Phone number.
    {"HostCmd_GetPhoneNumber_0x823A", 0x823A},
    {"DeviceAck_GetPhoneNumber_0x023B", 0x023B},
    {"DeviceResult_GetPhoneNumber_0x023C", 0x023C},
    {"HostAck_GetPhoneNumber_0x823D", 0x823D},
    // Printing.
    {"HostCmd_SendPrintData_0x8108", 0x8108},
    {"DeviceAck_SendPrintData_0x0109", 0x0109},
    // Chip card APDU.
    {"HostCmd_APDU_PowerOnIcc_0x8250", 0x8250},
    {"DeviceResult_APDU_PowerOnIcc_0x0251", 0x0251},
    {"HostCmd_APDU_PowerOfIcc_0x8252", 0x8252},
    {"DeviceResult_APDU_PowerOffIcc_0x0253", 0x0253},
    {"HostCmd_APDU_ExchangeCommand_0x8254", 0x8254},
    {"DeviceResult_APDU_ExchangeCommand_0x0255", 0x0255},
    // PIN encryption.
    {"HostCmd_EncryptPin_0x8236", 0x8236},
    {"DeviceResult_EncryptPin_0x0237", 0x0237},
    // Data encryption.
    {"HostCmd_EncryptData_0x810E", 0x810E},
    {"DeviceAck_EncryptData_0x010F", 0x010F},
    {"DeviceResult_EncryptData_0x0112", 0x0112},
    // Session key.
    {"HostCmd_InjectSessionKey_0x8306", 0x8306},
    {"DeviceResult_InjectSessionKey_0x0307", 0x0307},
    // Terminal settings.
    {"HostCmd_ReadTerminalSetting_0x8270", 0x8270},
    {"DeviceResult_ReadTerminalSetting_0x0271", 0x0271},
    {"HostCmd_UpdateTerminalSetting_0x8272", 0x8272},
    {"DeviceResult_UpdateTerminalSetting_0x0273", 0x0273},
    // DIDUZ APDU.
    {"HostCmd_diduzExchangeApdu_0x8234", 0x8234},
    {"DeviceResult_diduzExchangeApdu_0x0235", 0x0235},
    // Contactless.
    {"HostCmd_NFC_PowerOnNfc_0x8260", 0x8260},
    {"DeviceResult_NFC_PowerOnNfc_0x0261", 0x0261},
    {"HostCmd_NFC_PowerOfNfc_0x8262", 0x8262},
    {"DeviceResult_NFC_PowerOffNfc_0x0263", 0x0263},
    {"HostCmd_NFC_ExchangeCommand_0x8264", 0x8264},
    {"DeviceResult_NFC_ExchangeCommand_0x0265", 0x0265},
    // Placeholders.
    {"HostCmd__0x", std::nullopt},
    {"DeviceCmd__0x", std::nullopt},
    {"HostAck__0x", std::nullopt},
    {"DeviceAck__0x", std::nullopt},
    {"DeviceResult__0x", std::nullopt},
    {"HostResult__0x", std::nullopt},
};

}  // namespace

CmdSetDict EmvDevice_FormatProtocol::GetCmdSetDict() {
    static const CmdSetDict ids = [] {
        CmdSetDict all;
        for (const auto& [name, id] : kCommands) all.insert(toQString(name), id ? *id : kNoId);
        return all;
    }();
    return ids;
}

std::optional<std::uint16_t> EmvDevice_FormatProtocol::idOf(CommandName name) {
    const auto* found = std::ranges::find(kCommands, name, &Command::name);
    return found == std::end(kCommands) ? std::nullopt : found->id;
}

CommandName EmvDevice_FormatProtocol::getCommandNameByCommandID(std::uint16_t id) {
    // The start-up commands have ids of one byte, which no API frame can carry.
    constexpr std::size_t kOneByteCommands = 3;
    for (const Command& command : std::span(kCommands).subspan(kOneByteCommands))
        if (command.id == id) return command.name;
    return {};
}

}  // namespace vantelo::zezov
