#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov/Amounts.h"
#include "readers/zezov/EmvDeviceController.h"

namespace vantelo::zezov {
namespace {

constexpr CommandName kSetAmount = "HostCmd_SetAmount_0x8206";
constexpr CommandName kSelectApplication = "HostResult_SelectApplication_0x820C";
constexpr CommandName kStartPinEntry = "HostCmd_StartPinEntry_0x8104";
constexpr CommandName kPinEntryResult = "HostResult_sendPinEntryResult_0x8214";

constexpr char kDeviceInfoTags[] = "D4D6D7D8D9DADBDF05DF06DF07DF08DF12DF31DF5EDF5D";
constexpr char kKsnTags[] = "DF05DF06DF07DF08DF31D8";

constexpr int kStripeOnly = 1;
constexpr int kChipOnly = 2;
constexpr int kAnyCard = 3;

bool isTerminalTime(const QString& text) {
    return text.size() == 12 && isNumeric(text);
}

CommandData yesOrNo(bool isYes) {
    return CommandData().addByte("statusResult", isYes ? 0x00 : 0x01);
}

// Unlike the answer to the reader's request for it, the time is binary here.
void addBinaryTime(CommandData& data, const QString& terminalTime) {
    if (!isTerminalTime(terminalTime))
        data.refuse(Refusal{Global::InvalidDataFormat, "EmvDeviceErrorType_InvalidInput_InvalidDataFormat", true});
    Bytes pairs;
    for (qsizetype at = 0; at < terminalTime.size(); at += 2) pairs.push_back(terminalTime.mid(at, 2).toInt());
    data.add("terminalTime", pairs);
}

CommandData startEmvData(const StartEmvInput& input) {
    CommandData data;
    data.addBlockSize();
    if (input.emvOption == 0 || input.emvOption == 1) data.addByte("emvOption", *input.emvOption);
    if (!input.terminalTime.isNull()) addBinaryTime(data, input.terminalTime);
    if (const auto type = input.transactionType)
        data.addByte("transactionType", transactionTypeByte(transaction::orGoods(*type)));
    return data.addTimeout("checkCardTimeout", input.checkCardTimeout)
        .addTimeout("setAmountTimeout", input.setAmountTimeout)
        .addTimeout("selectApplicationTimeout", input.selectApplicationTimeout)
        .addTimeout("finalConfirmTimeout", input.finalConfirmTimeout)
        .addTimeout("pinEntryTimeout", input.pinEntryTimeout)
        .addTimeout("onlineProcessTimeout", input.onlineProcessTimeout)
        .addHexIfAny("orderID", input.orderID)
        .addHexIfAny("CA", input.randomNumber);
}

std::optional<Refusal> checkPin(const QString& pin) {
    if (!isNumeric(pin)) return Refusal{Global::NotNumeric, "GlobalEmvEnum_ErrorType_InvalidInput_NotNumeric"};
    return refuseUnless(isPinLength(pin.size()), Global::InputValueOutOfRange,
                        "GlobalEmvEnum_ErrorType_InvalidInput_InputValueOutOfRange");
}

std::optional<Refusal> checkInputAmountMode(const InputAmountMode& mode) {
    if (mode.currencyCode.size() < 3)
        return Refusal{Global::InvalidDataFormat,
                       "ErrorType_InvalidInput_InvalidDataFormat: [currencyCode length] < 3"};
    return refuseUnless(
        isGlyphCount(mode.currencyCharacters.size()), Global::InputValueOutOfRange,
        "ErrorType_InvalidInput_InputValueOutOfRange: [currencyCharacters count] should between 1 and 3.");
}

}  // namespace

// The reader and its card

void EmvDeviceController::getDeviceInfo_Internal(bool isDeviceHere) {
    submit({.command = "HostCmd_GetDeviceInfo_0x8000",
            .data = CommandData().addHex("DOL", kDeviceInfoTags),
            .legacy = isDeviceHere ? &LegacyCore::isDeviceHere : &LegacyCore::getDeviceInfo,
            .onAccepted = [=, this] { temp_.flags.isDeviceHere = isDeviceHere; }});
}

void EmvDeviceController::getKsn() {
    submit({"HostCmd_GetKsn_0x8238", CommandData().addHex("DOL", kKsnTags), &LegacyCore::getKsn});
}

void EmvDeviceController::checkCard_Internal(const CheckCardInput& input, bool isGetMagStripeCardNumber) {
    const bool isOneKind = input.checkCardMode == kStripeOnly || input.checkCardMode == kChipOnly;
    const int timeout = input.checkCardTimeout.value_or(kDefaultTimeout);
    submit({.command = kCheckCard,
            .data = CommandData()
                        .addBlockSize()
                        .addByte("checkCardMode", isOneKind ? *input.checkCardMode : kAnyCard)
                        .addTimeout("checkCardTimeout", timeout)
                        .addHexIfAny("orderID", input.orderID)
                        .addHexIfAny("CA", input.randomNumber)
                        .addTimeout("pinEntryTimeout", input.pinEntryTimeout)
                        .addByte("DF02", input.requirePinEntry),
            .legacy = toLegacy(&LegacyCore::checkCard, input),
            .onAccepted = [=, this] { temp_.flags.isGetMagStripeCardNumber = isGetMagStripeCardNumber; },
            .prepare = [=, this](CommandData&) { temp_.product.checkCardTimeout = timeout; }});
}

void EmvDeviceController::getMagStripeCardNumber() {
    checkCard_Internal({.checkCardMode = kStripeOnly, .checkCardTimeout = kDefaultTimeout, .requirePinEntry = false},
                       true);
}

void EmvDeviceController::cancelCheckCard() {
    cancel(kCheckCard, &LegacyCore::cancelCheckCard);
}

void EmvDeviceController::getEmvCardData_Internal(const EmvCardDataInput& input, bool isGetEmvCardNumber) {
    submit({.command = "HostCmd_GetEmvCardData_0x822E",
            .data = CommandData()
                        .addByte("autoSelectApplication", input.autoSelectApplication)
                        .addTimeout("checkCardTimeout", input.checkCardTimeout),
            .legacy = isGetEmvCardNumber ? &LegacyCore::getEmvCardNumber : &LegacyCore::getEmvCardData,
            .onAccepted = [=, this] { temp_.flags.isGetEmvCardNumber = isGetEmvCardNumber; }});
}

// The amount

bool EmvDeviceController::setAmount(const AmountInput& input) {
    if (const auto refusal = checkAmountInput(input)) {
        report(*refusal);
        return false;
    }
    if (getApiCoreFormat() == CoreFormat::Legacy && legacyCore_) {
        AmountInput converted = input;
        const int type = transaction::orGoods(input.transactionType);
        converted.transactionType = static_cast<int>(Global::FirstTransactionType + type);
        return legacyCore_->setAmount(converted);
    }
    if (getApiCoreFormat() != CoreFormat::Integrated) return false;
    if (!isUnknownProduct() && !isAllowToSendCommand(kSetAmount)) return false;

    if (isUnknownProduct() || !(isZezeZuz() || temp_.amount.isRequestSetAmountByDevice)) {
        temp_.amount.presetAmount = input;
        return true;
    }
    sendCommand(kSetAmount, getAmountCommandData(input));
    if (isZezeZuz()) temp_.clearPresetAmountData();
    return true;
}

// Uses up the preset amount. A bad glyph is reported, and the amount goes without any.
Bytes EmvDeviceController::getAmountCommandData(const AmountInput& input) {
    constexpr std::uint8_t kUnknownType = 0xFF;
    CommandData data;
    addAmounts(data, input);
    addCurrency(data, input.currencyCode);
    const CommandData glyphs = getCommandPart_CurrencyCharacter(input.currencyCharacters.value_or(QList<int>()));
    if (glyphs.refusal())
        report(*glyphs.refusal());
    else if (isZezeZuz())
        data.add("currencySymbolBitmap", glyphs.bytes());
    data.addByte("transactionType", transactionTypeByte(input.transactionType).value_or(kUnknownType));
    temp_.amount.presetAmount.reset();
    return data.bytes();
}

void EmvDeviceController::cancelSetAmount() {
    cancel(kSetAmount, &LegacyCore::cancelSetAmount, [this] { temp_.amount.presetAmount.reset(); });
}

void EmvDeviceController::enableInputAmount(const InputAmountMode& mode) {
    const CommandData glyphs = getCommandPart_CurrencyCharacter(mode.currencyCharacters);
    CommandData data;
    addCurrency(data.refuse(checkCurrencyCode(mode.currencyCode)), mode.currencyCode);
    data.refuse(glyphs.refusal()).add("currencySymbolBitmap", glyphs.bytes());
    submit({.command = kEnableAmountMode, .data = data, .refusal = checkInputAmountMode(mode)});
}

void EmvDeviceController::disableInputAmount() {
    cancel(kEnableAmountMode);
}

// The chip dialogue

void EmvDeviceController::startEmvWithData(const StartEmvInput& input) {
    const Global option = input.emvOption == 1 ? Global::EmvOption1 : Global::EmvOption0;
    submit({.command = kStartEmv,
            .data = startEmvData(input),
            .legacy = input.terminalTime.isNull() ? toLegacy(&LegacyCore::startEmv, option)
                                                  : toLegacy(&LegacyCore::startEmvWithData, input),
            .onAccepted = [this] { temp_.clearCommandHistory(); },
            .prepare =
                [this](CommandData& data) {
                    temp_.isAfterSwipeStartPinEntry = false;
                    if (const auto preset = temp_.amount.presetAmount) data.addRaw(getAmountCommandData(*preset));
                }});
}

void EmvDeviceController::sendTerminalTime(const QString& terminalTime) {
    submit({.command = "HostCmd_sendTerminalTime_0x8114",
            .data = CommandData().addHex("terminalTime", terminalTime),
            .legacy = toLegacy(&LegacyCore::sendTerminalTime, terminalTime),
            .refusal = refuseUnless(isTerminalTime(terminalTime), Global::InvalidDataFormat,
                                    "ErrorType_InvalidInput_InvalidDataFormat: Invalid terminal time."),
            .zezeZuzRefusal = Refusal{Global::CommandNotAvailable,
                                      "ErrorType_CommandNotAvailable: ZezeZuz do not support this command."}});
}

void EmvDeviceController::selectApplication(int index) {
    const auto addIndex = [=, this](CommandData& data) {
        if (index < 0 || index >= temp_.numOfApplicationList) {
            data.refuse(
                Refusal{Global::InputValueOutOfRange, "EmvDeviceErrorType_InvalidInput_InputValueOutOfRange 06", true});
            return;
        }
        temp_.numOfApplicationList = 0;
        data.addIndex("applicationIndex", index);
    };
    submit({.command = kSelectApplication,
            .data = CommandData(),
            .legacy = toLegacy(&LegacyCore::selectApplication, index),
            .prepare = addIndex});
}

void EmvDeviceController::cancelSelectApplication() {
    cancel(kSelectApplication, &LegacyCore::cancelSelectApplication, [this] { temp_.numOfApplicationList = 0; });
}

void EmvDeviceController::startPinEntry() {
    submit({.command = kStartPinEntry,
            .data = CommandData().addTimeout("pinEntryTimeout", kDefaultTimeout),
            .prepare = [this](CommandData&) { temp_.isAfterSwipeStartPinEntry = true; }});
}

void EmvDeviceController::sendPinEntryResult(const QString& pin) {
    submit({kPinEntryResult, CommandData().addDigits("pinBlock", pin), toLegacy(&LegacyCore::sendPinEntryResult, pin),
            checkPin(pin)});
}

void EmvDeviceController::bypassPinEntry() {
    submit({kPinEntryResult, CommandData().add("pinBlock", {}), &LegacyCore::bypassPinEntry});
}

void EmvDeviceController::cancelPinEntry() {
    cancel(temp_.isAfterSwipeStartPinEntry ? kStartPinEntry : kPinEntryResult, &LegacyCore::cancelPinEntry);
}

void EmvDeviceController::sendFinalConfirmResult(bool isConfirmed) {
    submit({"HostCmd_finalConfirm_0x822A", yesOrNo(isConfirmed),
            toLegacy(&LegacyCore::sendFinalConfirmResult, isConfirmed)});
}

void EmvDeviceController::sendVerifyIDResult(bool isVerified) {
    submit({"HostResult_VerifyID_0x822C", yesOrNo(isVerified), toLegacy(&LegacyCore::sendVerifyIDResult, isVerified)});
}

// Only old firmware asks.
void EmvDeviceController::sendServerConnectivity(bool isConnected) {
    submit({.command = "HostCmd_CheckServerConnectivity_0xXXXX",
            .legacy = toLegacy(&LegacyCore::sendServerConnectivity, isConnected)});
}

void EmvDeviceController::sendOnlineProcessResult(const QString& tlv) {
    submit({"HostCmd_sendOnlineProcessResult_0x8218", CommandData().addHex("emvFlowTlvData", tlv),
            toLegacy(&LegacyCore::sendOnlineProcessResult, tlv)});
}

}  // namespace vantelo::zezov
