#include "readers/zezov/Replies.h"

#include <algorithm>

#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov-transport/Tlv.h"
#include "readers/zezov-transport/TrackData.h"
#include "readers/zezov/EncryptionMethod.h"

namespace vantelo::zezov {
namespace {

using enum Event;
using Events = std::vector<Wrapper>;

// The voltage above which the battery has 0, 1, ... 100 per cent left.
constexpr double kBatteryCurve[] = {
    3.397, 3.442, 3.475, 3.5,   3.518, 3.534, 3.546, 3.555, 3.565, 3.573, 3.579, 3.584, 3.588, 3.596, 3.601,
    3.605, 3.609, 3.613, 3.618, 3.621, 3.626, 3.629, 3.634, 3.637, 3.641, 3.644, 3.648, 3.651, 3.654, 3.657,
    3.661, 3.663, 3.665, 3.669, 3.672, 3.675, 3.678, 3.681, 3.684, 3.688, 3.692, 3.695, 3.698, 3.702, 3.706,
    3.71,  3.714, 3.717, 3.721, 3.726, 3.73,  3.734, 3.738, 3.743, 3.748, 3.753, 3.758, 3.763, 3.768, 3.773,
    3.778, 3.784, 3.787, 3.795, 3.801, 3.806, 3.812, 3.819, 3.823, 3.83,  3.837, 3.843, 3.85,  3.856, 3.862,
    3.869, 3.877, 3.884, 3.889, 3.899, 3.907, 3.914, 3.922, 3.932, 3.94,  3.948, 3.955, 3.966, 3.975, 3.982,
    3.993, 4.002, 4.011, 4.022, 4.033, 4.043, 4.054, 4.066, 4.077, 4.092, 4.11};
static_assert(std::size(kBatteryCurve) == 101);

// The digits that the text begins with. Several one-byte and two-byte values are packed decimal.
int decimal(const QString& text) {
    constexpr int kMostDigits = 9;
    const auto end = std::ranges::find_if_not(text, [](QChar c) { return c.isDigit(); });
    return text.left(std::min<qsizetype>(end - text.begin(), kMostDigits)).toInt();
}

bool getBoolTagValue_DF35_DE(const QString& value) {
    return value == "00";
}

// Dictionaries

using Convert = QVariant (*)(const QString&);

QVariant asReceived(const QString& hex) {
    return hex;
}
QVariant asAscii(const QString& hex) {
    return hexStringToAscii(hex);
}
QVariant asFlag(const QString& hex) {
    return decimal(hex) != 0;
}
QVariant asVolts(const QString& hex) {
    return batteryVoltage(hexStringToInt(hex));
}
QVariant asPercentage(const QString& hex) {
    return batteryVoltageToPercentage(asVolts(hex).toString());
}
template <int kTrack>
QVariant asTrackFlag(const QString& hex) {
    return hex.size() >= 6 && decimal(hex.mid(2 * (kTrack - 1), 2)) != 0;
}
QVariant asServiceCode(const QString& hex) {
    return hex.left(3);
}
QVariant asTrackLength(const QString& hex) {
    return decimal(hex.left(1));
}
QVariant asTrack(const QString& hex) {
    return hex.mid(1);
}

struct Entry {
    const char* tag;
    const char* key;
    Convert convert = asReceived;
};

constexpr Entry kKsnEntries[] = {{"DF05", "pinKsn"}, {"DF06", "emvKsn"}, {"DF07", "trackKsn"},
                                 {"DF08", "macKsn"}, {"DF31", "csn"},    {"D8", "uid"}};

constexpr Entry kDeviceEntries[] = {
    {"DF12", "hardwareVersion", asAscii},
    {"D4", "formatID", asAscii},
    {"D5", "applicationVersion", asAscii},
    {"D6", "bootLoaderVersion", asAscii},
    {"D7", "firmwareVersion", asAscii},
    {"DF5E", "terminalSettingVersion", asAscii},
    {"DF5D", "deviceSettingVersion", asAscii},
    {"D9", "batteryLevel", asVolts},
    {"D9", "batteryPercentage", asPercentage},
    {"DA", "isCharging", asFlag},
    {"DB", "isUsbConnected", asFlag},
    {"DF40", "isSupportedTrack1", asTrackFlag<1>},
    {"DF40", "isSupportedTrack2", asTrackFlag<2>},
    {"DF40", "isSupportedTrack3", asTrackFlag<3>},
    {"DF3F", "isSupportedNfc", asFlag},
};

constexpr Entry kCardEntries[] = {
    {"C4", "maskedPAN", asAscii},
    {"5F20", "cardholderName", asAscii},
    {"5F30", "serviceCode", asServiceCode},
    {"5F24", "expiryDate"},
    {"D0", "track1Length", asTrackLength},
    {"D0", "encTrack1", asTrack},
    {"D1", "track2Length", asTrackLength},
    {"D1", "encTrack2", asTrack},
    {"D2", "track3Length", asTrackLength},
    {"D2", "encTrack3", asTrack},
    {"DF00", "firstSubsidiaryAccountNumber", asAscii},
    {"DF01", "secondSubsidiaryAccountNumber", asAscii},
    {"CA", "randomNumber"},
    {"DF11", "mac"},
    {"DF12", "cardDataMacAlgorithmIdAndMacDOL"},
};

QVariantMap withEntries(QVariantMap dict, std::span<const Entry> entries, const TextDict& tags) {
    for (const auto& [tag, key, convert] : entries)
        if (tags.contains(tag)) dict.insert(key, convert(tags[tag]));
    return dict;
}

// Empty when the packet cannot be decoded; the screens then ask for another swipe.
QVariantMap swipeData(const QString& packet) {
    const TextDict fields = decodeTrackDataPacketFormat(hexStringToBytes(packet), kIntegratedClient);
    if (fields.contains("Error")) return {};
    QVariantMap card;
    for (const auto& [key, value] : fields.asKeyValueRange())
        card.insert(key, key == "serviceCode" && value.size() == 4 ? asServiceCode(value) : value);
    for (const char* otherSpelling : {"cardHolderName", "track1length", "track2length", "track3length"})
        card.remove(otherSpelling);
    return card;
}

QVariantMap cardData(const TextDict& tags) {
    QVariantMap card = withEntries(tags.contains("DF41") ? swipeData(tags["DF41"]) : QVariantMap(), kCardEntries, tags);
    if (tags.contains("DF03")) card.insert(card.value("formatID") == "61" ? "maskedPAN" : "PAN", asAscii(tags["DF03"]));
    if (const auto method = getEncryptionMethodDict(tags["CD"]))
        card.insert("trackEncoding", method->trackEncoding == Global::TrackEncodingBcd ? "BCD" : "ASCII");
    return card;
}

// Status tags

// The GlobalEmvEnum values of a status tag, by the reader's number; 0 where there is none.
struct StatusTag {
    const char* tag;
    std::span<const int> values;
    Global fallback;

    std::optional<Global> known(const TextDict& tags) const {
        if (!tags.contains(tag)) return fallback;
        const std::uint32_t number = hexStringToInt(tags[tag]);
        return number < values.size() && values[number] != 0 ? std::optional(Global{values[number]}) : std::nullopt;
    }
    Global read(const TextDict& tags) const { return known(tags).value_or(fallback); }
};

constexpr int kPinValues[] = {164, 165, 166, 167, 168, 170, 171};
constexpr int kTransactionValues[] = {71, 72, 73, 74, 75, 76, 81, 82, 83, 80, 84, 85, 86, 79, 0, 0, 0, 0, 0, 0, 87};
constexpr int kReadSettingValues[] = {175, 177, 178, 179};
constexpr int kUpdateSettingValues[] = {175, 177, 178, 176, 179};
constexpr int kPhoneValues[] = {180, 181, 182, 183, 184};
constexpr int kWaitingValues[] = {0, 186, 187};
constexpr int kDisplayValues[] = {0,   97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
                                  112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 124, 0,   0,   0,   123};

constexpr StatusTag kPinStatus{"DF51", kPinValues, Global::PinNotEntered};
constexpr StatusTag kTransactionStatus{"DF2A", kTransactionValues, Global::TransactionTerminated};
constexpr StatusTag kReadSettingStatus{"DF54", kReadSettingValues, Global::SettingNotFound};
constexpr StatusTag kUpdateSettingStatus{"DF55", kUpdateSettingValues, Global::SettingNotFound};
constexpr StatusTag kPhoneStatus{"DF56", kPhoneValues, Global::PhoneNumberCancelled};
constexpr StatusTag kWaitingKind{"DF0E", kWaitingValues, Global::WaitingForAnyCard};
constexpr StatusTag kDisplayText{"DF0D", kDisplayValues, Global::FirstDisplayText + 13};

// Replies. Each reader gets the event that the table names, with the table's fields filled in.

struct Reading {
    const TextDict& tags;
    ReplyFlags flags;
    Wrapper event;
};

template <const StatusTag& kStatus>
Events withStatus(Reading in) {
    in.event.enumValue1 = kStatus.read(in.tags);
    return {in.event};
}

// An unknown value is reported before the event, which then carries the fallback.
template <const StatusTag& kStatus>
Events withCheckedStatus(Reading in) {
    Events events = withStatus<kStatus>(in);
    if (!kStatus.known(in.tags))
        events.insert(
            events.begin(),
            errorEvent(Global::UnknownCommandStatus,
                       QString("ErrorType_UnknownCommandStatus %1(%2)").arg(kStatus.tag, in.tags[kStatus.tag])));
    return events;
}

Events readOtaResult(Reading in) {
    return in.tags.contains("DF30") ? Events{in.event} : Events();
}

Events readAmountModeAck(Reading in) {
    return in.event.boolStatus1.has_value() ? Events{in.event} : Events();
}

Events readCancel(Reading in) {
    in.event.boolStatus1 = in.event.boolStatus1.value_or(true);
    const auto names = [&](CommandName command) {
        return in.tags["DF59"] == convertIntTo2ByteString(*EmvDevice_FormatProtocol::idOf(command));
    };
    if (names(kGetPhoneNumber)) {
        in.event.callbackName = PS_onReturnPhoneNumber;
        in.event.enumValue1 = Global::PhoneNumberCancelled;
    } else if (names(kEnableAmountMode)) {
        in.event.callbackName = PS_onReturnDisableInputAmountResult;
    } else if (!names(kCheckCard)) {
        return {};
    }
    return {in.event};
}

Events readKsn(Reading in) {
    in.event.dictData = withEntries(in.event.dictData, kKsnEntries, in.tags);
    return {in.event};
}

Events readDeviceInfo(Reading in) {
    if (in.flags.isDeviceHere) return {{.callbackName = PS_onReturnDeviceHere, .boolStatus1 = true}};
    in.event.dictData = withEntries({}, kDeviceEntries, in.tags);
    return readKsn(in);
}

Global checkCardResult(std::uint8_t status) {
    constexpr std::pair<std::uint8_t, Global> kResults[] = {{1, Global::ChipInserted},   {2, Global::Swiped},
                                                            {250, Global::InvalidInput}, {252, Global::ReaderFault},
                                                            {254, Global::BadSwipe},     {255, Global::NotAChipCard}};
    for (const auto& [number, result] : kResults)
        if (number == status) return result;
    return Global::NoCard;
}

Events readCheckCardResult(Reading in) {
    Events events;
    if (in.tags.contains(kPinStatus.tag)) {
        events = withCheckedStatus<kPinStatus>({in.tags, in.flags, {PS_onReturnPinEntryResult}});
        const Global pin = events.back().enumValue1;
        if (pin != Global::PinEntered && pin != Global::PinBypassed) return events;
    }
    const Global result = checkCardResult(hexStringToUnsignedChar(in.tags["DF50"]));
    if (result == Global::InvalidInput)
        events.push_back(errorEvent(result, "GlobalEmvEnum_ErrorType_InvalidInput"));
    else
        events.push_back({.callbackName = in.event.callbackName, .enumValue1 = result, .dictData = cardData(in.tags)});
    return events;
}

Events readEmvCardData(Reading in) {
    if (!in.flags.isGetEmvCardNumber) return {in.event};
    const QString number = decodeTlv(in.event.stringData1).value("maskedPAN");
    return {{.callbackName = PS_onReturnEmvCardNumber, .stringData1 = number}};
}

Events readPhoneNumber(Reading in) {
    const QString ascii = in.tags["DF2D"];
    for (qsizetype i = 1; i < ascii.size(); i += 2) in.event.stringData1 += ascii[i];
    return withStatus<kPhoneStatus>(in);
}

Events readStartEmvAck(Reading in) {
    if (in.event.boolStatus1.value_or(true)) return {};
    return {errorEvent(Global::InvalidInput, "ErrorType_InvalidInput: Invalid input in startEmv.")};
}

Events readAmount(Reading in) {
    constexpr int kMostFormattedDecimals = 3;
    QString& amount = in.event.stringData1;
    QString& currency = in.event.stringData2;
    if (currency.size() == 4) currency.remove(0, 1);
    if (amount.isEmpty()) return {in.event};

    const int exponent = std::min(decimal(in.tags["5F36"]), 99);
    if (exponent > amount.size()) amount = amount.rightJustified(exponent + 1, '0');
    amount.insert(amount.size() - exponent, '.');
    if (exponent <= kMostFormattedDecimals) amount = QString::number(amount.toDouble(), 'f', exponent);
    return {in.event};
}

// Names end at zero bytes only: a last byte that is not zero is the last letter of the last name.
Events readApplications(Reading in) {
    in.event.applicationNames = latin1Text(hexStringToBytes(in.tags["DF27"])).split(QChar::Null, Qt::SkipEmptyParts);
    return {in.event};
}

Events readLargeEmvData(Reading in) {
    constexpr std::pair<const char*, Event> kKinds[] = {
        {"DF3B", PS_onRequestOnlineProcess}, {"DF3C", PS_onReturnBatchData}, {"DF3D", PS_onReturnReversalData}};
    for (const auto& [tag, event] : kKinds)
        if (in.tags.contains(tag)) return {{.callbackName = event, .stringData1 = in.tags[tag]}};
    return {};
}

Events readPowerOnIcc(Reading in) {
    in.event.encryptionMethod = in.tags["CD"];
    return {in.event};
}

// The tags that go into an event as they are. Every event also gets the yes or no of tag DE.
struct Fields {
    const char* stringData1 = "";
    const char* stringData2 = "";
    const char* intValue1 = "";
};

struct Reply {
    CommandName name;
    CommandName acknowledgement;
    Event event;
    Fields fields;
    Events (*read)(Reading) = nullptr;
};

// A message that is not listed is neither acknowledged nor reported.
// clang-format off
constexpr Reply kReplies[] = {
    {"DeviceResult_GenericCancel_0x0011", {}, PS_onReturnCancelCheckCardResult, {}, readCancel},
    {"DeviceResult_GetDeviceInfo_0x0001", {}, PS_onReturnDeviceInfo, {}, readDeviceInfo},
    {"DeviceResult_GetKsn_0x0239", {}, PS_onReturnKsn, {}, readKsn},
    {"DeviceCmd_RequestDisplayText_0x0008", "HostAck_RequestDisplayTextAck_0x8009",
        PS_onRequestDisplayText, {}, withStatus<kDisplayText>},
    {"DeviceResult_GetPhoneNumber_0x023C", "HostAck_GetPhoneNumber_0x823D",
        PS_onReturnPhoneNumber, {}, readPhoneNumber},
    {"DeviceResult_OTA_0x0301", {}, PS_onReturnOtaResult, {"DF30"}, readOtaResult},

    {kCheckCardAck, {}, PS_onWaitingForCard, {}, withStatus<kWaitingKind>},
    {"DeviceCmd_DeviceRequestCard_0x023E", "HostAck_DeviceRequestCard_0x823F",
        PS_onWaitingForCard, {}, withStatus<kWaitingKind>},
    {"DeviceResult_ReturnCheckCardResult_0x0102", "HostAck_ReturnCheckCardResult_0x8103",
        PS_onReturnCheckCardResult, {}, readCheckCardResult},
    {"DeviceResult_GetEmvCardData_0x0230", "HostAck_GetEmvCardData_0x8231",
        PS_onReturnEmvCardDataResult, {"DF46"}, readEmvCardData},

    {"DeviceAck_StartEmv_0x0201", {}, PS_onError, {}, readStartEmvAck},
    {"DeviceCmd_RequestSetAmount_0x0240", "HostAck_RequestSetAmount_0x8241", PS_onRequestSetAmount},
    {"DeviceAck_EnableAmountMode_0x0203", {}, PS_onReturnEnableInputAmountResult, {}, readAmountModeAck},
    {"DeviceCmd_ReturnAmountResult_0x0204", "HostAck_ReturnAmountResult_0x8205",
        PS_onReturnAmount, {"9F02", "5F2A"}, readAmount},
    {"DeviceCmd_ReturnAmountConfirmResult_0x0208", "HostAck_ReturnAmountConfirmResult_0x8209",
        PS_onReturnAmountConfirmResult},
    {"DeviceCmd_RequestTerminalTime_0x0110", "HostAck_RequestTerminalTime_0x8111", PS_onRequestTerminalTime},
    {"DeviceCmd_RequestSelectApplication_0x020A", "HostAck_RequestSelectApplication_0x820B",
        PS_onRequestSelectApplication, {}, readApplications},
    {"DeviceCmd_RequestPinEntry_0x0212", "HostAck_RequestPinEntry_0x8213", PS_onRequestPinEntry},
    {"DeviceAck_StartPinEntry_0x0105", {}, PS_onReturnStartPinEntryResult},
    {"DeviceResult_ReturnPinEntryResult_0x0106", "HostAck_ReturnPinEntryResult_0x8107",
        PS_onReturnPinEntryResult, {"CE", "DF05"}, withCheckedStatus<kPinStatus>},
    {"DeviceCmd_RequestVerifyID_0x0232", "HostAck_RequestVerifyID_0x8233", PS_onRequestVerifyID, {"DF47"}},
    {"DeviceCmd_RequestFinalConfirm_0x0228", "HostAck_RequestFinalConfirm_0x8229", PS_onRequestFinalConfirm},
    {"DeviceCmd_LargeEmvData_0x0248", "HostAck_LargeEmvData_0x8249", PS_onRequestOnlineProcess, {}, readLargeEmvData},
    {"DeviceCmd_ReturnTransactionResult_0x0226", "HostAck_ReturnTransactionResult_0x8227",
        PS_onReturnTransactionResult, {}, withCheckedStatus<kTransactionStatus>},

    {"DeviceResult_APDU_PowerOnIcc_0x0251", {}, PS_onReturnPowerOnIccResult, {"DF06", "DF13", "DF42"}, readPowerOnIcc},
    {"DeviceResult_APDU_PowerOffIcc_0x0253", {}, PS_onReturnPowerOffIccResult},
    {"DeviceResult_APDU_ExchangeCommand_0x0255", {}, PS_onReturnApduResult, {"DF15", "", "DF43"}},
    {"DeviceResult_NFC_PowerOnNfc_0x0261", {}, PS_onReturnPowerOnNfcResult, {"DF16", "DF06", "DF42"}},
    {"DeviceResult_NFC_PowerOffNfc_0x0263", {}, PS_onReturnPowerOffNfcResult},
    {"DeviceResult_NFC_ExchangeCommand_0x0265", {}, PS_onReturnNfcDataResult, {"DF18", "", "DF43"}},
    {"DeviceResult_diduzExchangeApdu_0x0235", {}, PS_onReturnDiduzExchangeApduResult, {"DF2C"}},
    {"DeviceResult_EncryptPin_0x0237", {}, PS_onReturnEncryptPinResult, {"CE", "DF05"}},
    {"DeviceResult_EncryptData_0x0112", {}, PS_onReturnEncryptDataResult, {"DF1F", "DF06"}},
    {"DeviceResult_InjectSessionKey_0x0307", {}, PS_onReturnInjectSessionKeyResult},
    {"DeviceResult_ReadTerminalSetting_0x0271", {},
        PS_onReturnReadTerminalSettingResult, {"E0"}, withCheckedStatus<kReadSettingStatus>},
    {"DeviceResult_UpdateTerminalSetting_0x0273", {},
        PS_onReturnUpdateTerminalSettingResult, {}, withCheckedStatus<kUpdateSettingStatus>},
};
// clang-format on

const Reply* find(CommandName name) {
    const auto* found = std::ranges::find(kReplies, name, &Reply::name);
    return found == std::end(kReplies) ? nullptr : found;
}

}  // namespace

CommandName acknowledgementOf(CommandName reply) {
    const Reply* row = find(reply);
    return row ? row->acknowledgement : CommandName();
}

std::vector<Wrapper> eventsOf(CommandName reply, const TextDict& tags, ReplyFlags flags) {
    const Reply* row = find(reply);
    if (!row) return {};
    const auto& [first, second, number] = row->fields;
    Wrapper event{.callbackName = row->event, .stringData1 = tags[first], .stringData2 = tags[second]};
    if (tags.contains("DE")) event.boolStatus1 = getBoolTagValue_DF35_DE(tags["DE"]);
    if (tags.contains(number)) event.intValue1 = decimal(tags[number]);
    return row->read ? row->read({tags, flags, event}) : Events{event};
}

// The converter counts 4096 steps to 3 V, five samples are added up, and a 47:22 divider stands before it.
QString batteryVoltage(double steps) {
    return QString::number(steps / 5 * 3 / 4096 * 69 / 47, 'f', 3);
}

QString batteryVoltageToPercentage(const QString& volts) {
    const auto stepsBelow = std::ranges::lower_bound(kBatteryCurve, volts.toDouble()) - kBatteryCurve;
    return QString::number(std::max<qsizetype>(stepsBelow - 1, 0));
}

}  // namespace vantelo::zezov
