#include "readers/zezov-legacy/LegacyInputs.h"

#include "readers/zezov-transport/Conversions.h"
#include "readers/zezov/Amounts.h"

namespace vantelo::zezov::legacy {
namespace {

constexpr qsizetype kTimeDigits = 12;
constexpr qsizetype kPanDigits = 20;
constexpr qsizetype kPinDigits = 12;
constexpr qsizetype kLongestCountedField = 255;
constexpr int kHighestEmvOption = 3;
constexpr std::uint8_t kUnknownTransactionType = 0xFF;
constexpr std::size_t kAmountBytes = 6;

// The cores judge an amount alike, but word it differently.
constexpr std::pair<const char*, const char*> kAmountWording[] = {
    {"EmvDeviceErrorType_InvalidInput: Do not support", ": Do not support"},
    {"EmvDeviceErrorType_", "GlobalEmvEnum_ErrorType_"},
    {"Invalid amount and cashback.", "Invalid amount + cashback."},
};

Refusal refusal(Global type, const char* name, const QString& detail) {
    return {type, detail.isEmpty() ? name : name + (": " + detail), true};
}

bool fitsCountedField(const QString& hex) {
    return hex.size() % 2 == 0 && hex.size() / 2 <= kLongestCountedField;
}

Bytes countedField(const QString& hex) {
    return concat(hex.size() / 2, hexStringToBytes(hex));
}

std::optional<Refusal> countedFieldsRefusal(const QString& orderID, const QString& randomNumber) {
    if (!fitsCountedField(randomNumber)) return invalidInput("Invalid hex format 1");
    if (!fitsCountedField(orderID)) return invalidInput("Invalid hex format 2");
    return std::nullopt;
}

Bytes paddedDigits(const QString& digits, qsizetype width) {
    return concat(digits.size(), hexStringToBytes(digits.leftJustified(width, '0')));
}

AmountInput withPlainType(AmountInput input) {
    input.transactionType -= static_cast<int>(Global::FirstTransactionType);
    // These readers have no display.
    input.currencyCharacters.reset();
    return input;
}

}  // namespace

Refusal invalidInput(const QString& detail) {
    return refusal(Global::InvalidInput, "GlobalEmvEnum_ErrorType_InvalidInput", detail);
}

Refusal invalidDataFormat(const QString& detail) {
    return refusal(Global::InvalidDataFormat, "GlobalEmvEnum_ErrorType_InvalidInput_InvalidDataFormat", detail);
}

Refusal outOfRange(const QString& detail) {
    return refusal(Global::InputValueOutOfRange, "GlobalEmvEnum_ErrorType_InvalidInput_InputValueOutOfRange", detail);
}

bool fitsTwoBytes(int value) {
    return std::in_range<std::uint16_t>(value);
}

bool isTerminalTime(const QString& text) {
    return text.size() == kTimeDigits && isNumeric(text);
}

Bytes timeBytes(const QString& terminalTime) {
    Bytes bytes;
    for (qsizetype at = 0; at < kTimeDigits; at += 2) bytes.push_back(terminalTime.mid(at, 2).toInt());
    return bytes;
}

std::optional<Refusal> checkCardTimeoutRefusal(int seconds) {
    return fitsTwoBytes(seconds) ? std::nullopt : std::optional(outOfRange("timeout is out of range."));
}

std::optional<Refusal> checkCardRefusal(const CheckCardInput& input) {
    if (auto refusal = checkCardTimeoutRefusal(input.checkCardTimeout.value_or(kDefaultTimeout))) return refusal;
    return countedFieldsRefusal(input.orderID, input.randomNumber);
}

std::optional<Refusal> startEmvRefusal(const StartEmvInput& input) {
    if (!isTerminalTime(input.terminalTime)) return invalidInput("Invalid terminalTime");
    const std::pair<std::optional<int>, const char*> timeouts[] = {
        {input.checkCardTimeout, "Invalid checkCardTimeout"},
        {input.setAmountTimeout, "Invalid setAmountTimeout"},
        {input.selectApplicationTimeout, "Invalid selectApplicationTimeout"},
        {input.onlineProcessTimeout, "Invalid onlineProcessTimeout"},
        {input.finalConfirmTimeout, "Invalid finalConfirmTimeout"},
    };
    for (const auto& [seconds, complaint] : timeouts)
        if (!seconds || !fitsTwoBytes(*seconds)) return invalidInput(complaint);
    if (auto refusal = countedFieldsRefusal(input.orderID, input.randomNumber)) return refusal;
    if (const int option = input.emvOption.value_or(0); option < 0 || option > kHighestEmvOption)
        return invalidInput("Invalid emvOption");
    return std::nullopt;
}

Bytes orderIDAndRandomNumber(const QString& orderID, const QString& randomNumber) {
    return concat(countedField(orderID), countedField(randomNumber));
}

Bytes timeoutBytes(const StartEmvInput& input) {
    Bytes bytes;
    for (const auto& seconds : {input.setAmountTimeout, input.checkCardTimeout, input.selectApplicationTimeout,
                                input.onlineProcessTimeout, input.finalConfirmTimeout})
        append(bytes, convertIntTo2ByteData(*seconds));
    return bytes;
}

// Longer ones are refused, not sent: the reader's fields hold 20 and 12 digits, and a longer PAN would shift the PIN.
std::optional<Refusal> pinAndPanRefusal(const QString& pin, const QString& pan) {
    if (pan.size() > kPanDigits) return invalidDataFormat("Invalid PAN length.");
    if (pin.size() > kPinDigits) return invalidDataFormat("Invalid PIN length.");
    return std::nullopt;
}

Bytes pinAndPanBytes(const QString& pin, const QString& pan) {
    return concat(paddedDigits(pan, kPanDigits), paddedDigits(pin, kPinDigits));
}

std::optional<Refusal> amountRefusal(const AmountInput& input) {
    std::optional<Refusal> refusal = checkAmountInput(withPlainType(input));
    if (!refusal) return std::nullopt;
    // A number with too many digits is the one range error that sets the core idle, and it has no detail here.
    if (refusal->type == Global::InputValueOutOfRange && refusal->setsIdle) return outOfRange();
    if (checkCurrencyCode(input.currencyCode)) refusal->setsIdle = true;
    for (const auto& [theirs, ours] : kAmountWording) refusal->message.replace(theirs, ours);
    return refusal;
}

Bytes getAmountCommandData(const AmountInput& input) {
    const AmountInput plain = withPlainType(input);
    const int currencyCode = plain.currencyCode.toInt();
    const auto packed = [&](QString number, bool isCarried) {
        if (!isCarried) return Bytes(kAmountBytes, 0);
        return hexStringToBytes(appendLeadingZeroForSetAmount(number.replace(',', '.').toDouble(), currencyCode));
    };
    const int type = plain.transactionType;
    return concat(packed(plain.amount, type != transaction::kServices && type != transaction::kInquiry),
                  packed(plain.cashbackAmount, type == transaction::kCashback), packedDecimal(currencyCode, 2),
                  transactionTypeByte(type).value_or(kUnknownTransactionType));
}

QString appendLeadingZeroForSetAmount(double amount, int currencyCode) {
    const int minorDigits = getCurrencyMinorUnitByCurrencyCode(currencyCode);
    const int decimals = minorDigits == 3 || minorDigits == 0 ? minorDigits : 2;
    const QString minorUnits = QString::asprintf("%.*f", decimals, amount).remove('.').remove(',');
    return QString::asprintf("%012.0f", minorUnits.toDouble());
}

void appendTagDataToCmdDataWithTagId(std::uint16_t tag, Bytes& cmdData, const QString& hexString) {
    const Bytes value = hexStringToBytes(hexString);
    append(cmdData, concat(bigEndian(tag, 2), bigEndian(value.size(), 2), value));
}

}  // namespace vantelo::zezov::legacy
