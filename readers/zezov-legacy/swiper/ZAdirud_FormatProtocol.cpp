/*
 * Holds the swiper's commands, reply ids and card data layouts in constant tables, and answers
 * lookups on them. The sending side finds a command's row by its SwiperCmd; for a received id, the
 * same rows, the reply ids and the format ids are merged into one dictionary of names, which is
 * built on first use. A layout is put together on request from a format's head and rest, with the
 * id before and the checksum after them. Nothing changes after the tables are built, so references
 * to their rows can be kept.
 */
#include "readers/zezov-legacy/swiper/ZAdirud_FormatProtocol.h"

#include "platform/core/QtBytes.h"

namespace vantelo::zezov {
namespace {

using enum SwiperCmd;
using enum FormatPart;
using Layout = ZAdirud_FormatProtocol::Layout;

// These stand before kCommands because its rows copy them, and the objects of a file are
// initialised in the order of their definition.
const SwiperError kNoKsn{-3, "ERROR_FAIL_TO_GET_KSN"};
const SwiperError kKeysNotReceived{-7, "ERROR_WORKING_KEYS_RECEIVE_FAILED"};

// Each row gives the command, its name, its byte or tone, the error for a missing answer and the
// wait. An empty error means a plain time-out, and a row without a wait uses the client's ordinary
// one. Values may repeat, as 0x1A, 0x22 and 5000 do, so a value alone does not identify a command;
// the names must differ, since they become dictionary keys.
const SwiperCommand kCommands[] = {
    {GetKsn_2k, "kCmdSet_ZAdirud_GetKsn_2k", 2000, kNoKsn},
    {SwipeMode_Freq, "kCmdSet_ZAdirud_SwipeMode_Freq", 5000, {}, kSwipeWait},
    {SwipeWithWorkingKey, "kCmdSet_ZAdirud_SwipeMode_Cmd_WithWorkingKey_0x07", 0x07, kKeysNotReceived},
    {SwipeWithRandomNumber, "kCmdSet_ZAdirud_SwipeMode_Cmd_WithRandomNumber_0x1C", 0x1C, kSwipeNotStarted},
    {GetKsn, "kCmdSet_ZAdirud_GetKsn_0x02", 0x02, kNoKsn},
    {GetFirmwareVersion, "kCmdSet_ZAdirud_GetFirmwareVersion_0x00", 0x00, {{-4, "ERROR_FAIL_TO_GET_FIRMWARE_VERSION"}}},
    {GetBatteryVoltage, "kCmdSet_ZAdirud_GetBatteryVoltage_0x09", 0x09, {{-5, "ERROR_FAIL_TO_GET_BATTERY_VOLTAGE"}}},
    {SetMasterKey, "kCmdSet_ZAdirud_SetMasterKey_0x1F", 0x1F, {{-10, "ERROR_FAIL_TO_SET_MASTER_KEY"}}},
    {ExchangeAPDU, "kCmdSet_ZAdirud_ExchangeAPDU_0x1B", 0x1B, kNoApduResponse},
    {BatchExchangeAPDU, "kCmdSet_ZAdirud_BatchExchangeAPDU_0x21", 0x21, kNoApduResponse, 3s},
    {EncryptExternalData, "kCmdSet_ZAdirud_EncryptExternalData_MKSK_0x1A", 0x1A, kNotEncrypted},
    {EncryptDataWithWK, "kCmdSet_ZAdirud_EncryptDataWithWK_0x1A", 0x1A, kNotEncrypted},
    {SetKey, "kCmdSet_ZAdirud_SetKey_0x23", 0x23},
    {Generic, "kCmdSet_Generic_0x22", 0x22, {{-1, "ERROR"}}, 3s},
    {GenericEncryptData, "kCmdSet_EncryptData_0x22", 0x22, kNotEncrypted, 15s},
    {GenericSetMasterKey, "kCmdSet_SetMasterKey_0x22", 0x22},
    {PadSwipeWithWorkingKey, "kCmdSet_ZPad_SwipeMode_Cmd_WithWorkingKey_0x1D", 0x1D, kKeysNotReceived},
    {PadSwipeWithAmount, "kCmdSet_ZPad_SwipeMode_Cmd_WithWorkingKey_0x1E_WithAmount", 0x1E, kKeysNotReceived},
    {PadSwipeMode_Freq, "kCmdSet_ZPad_SwipeMode_Freq", 5000, {}, kSwipeWait},
    {PinEntryMode_Freq, "kCmdSet_ZPad_PinEntryMode_Freq", 7000, {}, 30500ms},
    {PinEntryMode, "kCmdSet_ZPad_PinEntryMode_0x10", 0x10},
    {SendPINKeyLocation,
     "kCmdSet_ZPad_SendPINKeyLocation_0x20",
     0x20,
     {{-1, "Testing - Timeout for PIN location ack"}}},
};

// Ids that come from the reader and belong to no command. They need names as well, because an id
// without a name is reported as an error before any handler sees it.
constexpr std::pair<const char*, std::uint8_t> kReplies[] = {
    {"kCmdSet_ZAdirud_Acknowledgement_0xF1", kAckCommand},
    {"kCmdSet_ZPad_PinKeyResponse_0x98", kPinKeyResponse},
    {"kCmdSet_ZPad_EpbResult_0x99", kEpbResult},
    {"kSwipeError_TimeoutError", kSwipeError_TimeoutError},
    {"kSwipeError_CommError", kSwipeError_CommError},
    {"kSwipeError_CrcError", kSwipeError_CrcError},
    {"kSwipeError_SwipeFailError", kSwipeError_SwipeFailError},
};

// The parts between a format's id and its checksum.
struct Format {
    // The formats that share one layout. An id belongs in one row only, since the lookup stops at
    // the first row that has it.
    Bytes ids;
    Layout head;
    Layout rest;
};

// The two usual ways for a card number to begin. Digits are packed two to a byte, so 3 bytes hold
// the first six and 2 bytes the last four.
const Layout kMaskedNumber = {{LengthOfPan, 1}, {First6DigitOfPan, 3}, {Last4DigitOfPan, 2}, {ExpiryDate_YYMM, 2}};
// The number's field is always 10 bytes, room for 20 digits; the length before it says how many of
// them count.
const Layout kWholeNumber = {{LengthOfPan, 1}, {PAN, 10}, {ExpiryDate_YYMM, 2}};

// Lengths are in bytes and leave out the id and the checksum. Format 0x31, for example, has 8
// bytes in its head and 26 + 10 + 1 + 1 + 128 = 166 in the rest, which makes 176 with those two. A
// row with an empty head lists all its parts in the rest, as 0x51 does because it gives four
// leading digits and not six. Parts are read in sequence, so a wrong length would shift those
// after it.
const Format kFormats[] = {
    {{0x31},
     kMaskedNumber,
     {{BytesAfterFirstCaretSymbol, 26}, {KSN, 10}, {Track1Length, 1}, {Track2Length, 1}, {EncTrack, 128}}},
    {{0x32, 0x36, 0x37, 0x38},
     kMaskedNumber,
     {{BytesAfterFirstCaretSymbol, 26}, {KSN, 10}, {Track1Length, 1}, {Track2Length, 1}, {EncTrack, 120}}},
    {{0x33}, kMaskedNumber, {{BytesAfterFirstCaretSymbol, 26}, {KSN, 10}, {Track1Length, 1}, {EncTrack, 80}}},
    {{0x34, 0x48}, kMaskedNumber, {{KSN, 10}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack, 152}}},
    {{0x35}, kMaskedNumber, {{KSN, 10}, {Track1Length, 1}, {EncTrack, 40}}},
    {{0x39}, kMaskedNumber, {{RandomNumber, 8}, {KSN, 16}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack, 152}}},
    {{0x40}, kWholeNumber, {{KSN, 10}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack, 152}}},
    {{0x41}, kWholeNumber, {{RandomNumber, 8}, {KSN, 16}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack, 152}}},
    {{0x42},
     kWholeNumber,
     {{BytesAfterFirstCaretSymbol, 26}, {KSN, 10}, {Track1Length, 1}, {Track2Length, 1}, {EncTrack, 120}}},
    {{0x43}, kWholeNumber, {{KSN, 12}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack, 72}, {MAC, 8}}},
    {{0x44}, kWholeNumber, {{KSN, 10}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack, 72}}},
    {{0x46},
     kWholeNumber,
     {{KSN, 10}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack2, 40}, {EncTrack3, 108}, {RandomNumber, 8}}},
    {{0x47}, kWholeNumber, {{Track2Length, 1}, {Track3Length, 1}, {EncTrack2, 40}, {EncTrack3, 112}}},
    {{0x50}, kWholeNumber, {{RandomNumber, 16}, {KSN, 16}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack, 152}}},
    {{0x51},
     {},
     {{LengthOfPan, 1},
      {First4DigitOfPan, 2},
      {Last4DigitOfPan, 2},
      {ExpiryDate_YYMM, 2},
      {PartialTrack, 26},
      {KSN, 10},
      {Track1Length, 1},
      {Track2Length, 1},
      {EncTrack, 64},
      {PinEntryFlag, 1}}},
    {{0x52, 0x57},
     kMaskedNumber,
     {{BytesAfterFirstCaretSymbol, 26},
      {KSN, 10},
      {Track1Length, 1},
      {Track2Length, 1},
      {EncTrack, 120},
      {ServiceCode, 2}}},
    {{0x53}, {}, {{TrackLength, 1}, {TrackData, 72}}},
    {{0x55},
     kWholeNumber,
     {{EncryptedWorkingKey, 16}, {KSN, 16}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack2, 40}, {EncTrack3, 104}}},
    {{0x56, 0x58}, kMaskedNumber, {{KSN, 10}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack, 152}, {ServiceCode, 2}}},
    {{0x59}, kMaskedNumber, {{KSN, 10}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack, 160}, {ServiceCode, 2}}},
    {{0x61},
     kMaskedNumber,
     {{KSN, 10}, {Track2Length, 1}, {Track3Length, 1}, {EncTrack, 80}, {ServiceCode, 2}, {RandomNumber, 4}, {MAC, 8}}},
    {{0x64},
     kMaskedNumber,
     {{RandomNumber, 8},
      {PSAM, 8},
      {TerminalNo, 4},
      {IccNo, 4},
      {Track2Length, 1},
      {Track3Length, 1},
      {EncTrack2, 24},
      {EncTrack3, 56}}},
};
// The transport decodes these, and 0x61 too.
constexpr std::uint8_t kFormatsWithoutLayout[] = {0x60, 0x65};

}  // namespace

// Decides whether the controller reads a reply as one of the swipe error ids, so a new swipe
// command has to be added here or to isPadSwipe. The PIN entry commands do not count as swipes.
bool SwiperCommand::isSwipe() const {
    return isPadSwipe() || cmd == SwipeMode_Freq || cmd == SwipeWithWorkingKey || cmd == SwipeWithRandomNumber;
}

// The result also goes to the card data decoder, which is told whether the card came from a pad
// swipe.
bool SwiperCommand::isPadSwipe() const {
    return cmd == PadSwipeWithWorkingKey || cmd == PadSwipeWithAmount || cmd == PadSwipeMode_Freq;
}

// Relies on every SwiperCmd having a row: the search result is used without a check for the end,
// so a new command needs its row at the same time. The reference stays valid for the whole run,
// which lets the controller keep its address in currCmd.
const SwiperCommand& ZAdirud_FormatProtocol::command(SwiperCmd cmd) {
    return *std::ranges::find(kCommands, cmd, &SwiperCommand::cmd);
}

const CmdSetDict& ZAdirud_FormatProtocol::GetCmdSetDict() {
    static const CmdSetDict table = [] {
        CmdSetDict entries;
        const auto addFormats = [&](ByteView ids) {
            // Gives names such as "kFormatID_0x31". The controller recognises card data by the
            // part before "0x", so the two must change together.
            for (const std::uint8_t id : ids) entries["kFormatID_0x" + hexText(Bytes{id})] = id;
        };
        for (const SwiperCommand& command : kCommands) entries[command.name] = command.value;
        for (const auto& [name, id] : kReplies) entries[name] = id;
        for (const Format& format : kFormats) addFormats(format.ids);
        // These ids get a name, so their frames are accepted as card data, but asking for their
        // layout gives an empty one.
        addFormats(kFormatsWithoutLayout);
        return entries;
    }();
    return table;
}

QString ZAdirud_FormatProtocol::getCmdNameByCmdID(std::uint8_t id) {
    // The exact value goes first. 7000 is 0x1B58, so its low byte is 0x58, which is also a card
    // format: that id gets the format's name. 5000 is 0x1388, and as nothing else has 0x88, that
    // id falls through to the loop and gets the name of the first command with this tone.
    if (QString name = GetCmdSetDict().key(id); !name.isEmpty()) return name;
    for (const SwiperCommand& command : kCommands)
        if ((command.value & 0xFF) == id) return command.name;
    return "";
}

Layout ZAdirud_FormatProtocol::GetArrFormatIdComponentDescAndLength(std::uint8_t formatID) {
    for (const Format& format : kFormats) {
        if (!std::ranges::count(format.ids, formatID)) continue;
        Layout layout;
        // Each layout starts with the id and ends with the checksum, so the table need not repeat
        // them.
        for (const Layout& parts : {Layout{{FormatID, 1}}, format.head, format.rest, Layout{{Checksum, 1}}})
            layout.insert(layout.end(), parts.begin(), parts.end());
        return layout;
    }
    return {};
}

// In formats 0x39 and 0x41 a field of 16 bytes holds a KSN of 8. Other formats keep the field's
// length, even 0x50, whose field is 16 bytes too.
int ZAdirud_FormatProtocol::GetKsnExactLengthWithFormatID(std::uint8_t formatID, int ksnResultFieldLength) {
    return (formatID == 0x39 || formatID == 0x41) && ksnResultFieldLength == 16 ? 8 : ksnResultFieldLength;
}

}  // namespace vantelo::zezov
