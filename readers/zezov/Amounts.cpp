#include "readers/zezov/Amounts.h"

#include <QRegularExpression>

#include "readers/zezov-transport/Conversions.h"

namespace vantelo::zezov {
namespace {

constexpr std::int64_t kLargestAmount = 999'999'999'999;
constexpr std::size_t kAmountBytes = 6;
constexpr char kNoGlyph[] = "NotFound";

constexpr const char* kGlyphs[] = {
    "0000E03F1002080204020402FC3F0000",  // A
    "0000FC3F8420842084208420781F0000",  // B
    "0000F00F081004200420042008100000",  // C
    "0000FC3F0420042004200420F81F0000",  // D
    "0000FC3F842084208420842004200000",  // E
    "0000FC3F840084008400840004000000",  // F
    "0000F81F0420042004220422081e0000",  // G
    "0000FC3F8000800080008000FC3F0000",  // H
    "0000042004200420FC3F042004200000",  // I
    "000000180420042004200420FC1F0000",  // J
    "0000FC3F800160011002080404380000",  // K
    "0000FC3F002000200020002000200000",  // L
    "0000FC3F0800100010000800FC3F0000",  // M
    "0000FC3F2000400080000001FC3F0000",  // N
    "0000F81F0420042004200420F81F0000",  // O
    "0000FC3F840084008400840078000000",  // P
    "0000F81F0410041004100410F82F0000",  // Q
    "0000FC3F0401040104030405F8380000",  // R
    "000078108420842084208420081F0000",  // S
    "0000040004000400FC3F040004000000",  // T
    "0000FC3F0020002000200020FC3F0000",  // U
    "0000FC0F0010002000200010FC0F0000",  // V
    "0000FC3F0020003C00200020FC1F0000",  // W
    "00003C3C40028000000140023C3C0000",  // X
    "00003C0040008000803F40003C000000",  // Y
    "0000043C04220421842044203C200000",  // Z
    "00000000000000000000000000000000",  // blank
    "FE6700000010000030086008C0088007",  // symbol
    "000070088810FC3F8810100F00000000",  // dollar sign
    "00004001F81FFC3F442144214C301818",  // euro sign
    "00003603360FBE3DFEF1F6C036000000",  // symbol
    "00000061F87FFC5F0C410C4118400000",  // pound sign
    "0000000E0018001000100018FC0F0000",  // symbol
    "FC4F001800500018004E0060003C0000",  // symbol
    "8002F80F8012F80F8012F80F80020000",  // won sign
    "00001C056005803F803F60051C050000",  // yen sign
    "00000030000C0003C00030300C300000",  // symbol
};

Refusal badFormat(const QString& detail) {
    return {Global::InvalidDataFormat, "EmvDeviceErrorType_InvalidInput_InvalidDataFormat: " + detail};
}

Refusal outOfRange(const QString& detail) {
    return {Global::InputValueOutOfRange, "EmvDeviceErrorType_InvalidInput_InputValueOutOfRange: " + detail};
}

Refusal settingIdle(Refusal refusal) {
    refusal.setsIdle = true;
    return refusal;
}

bool carriesNoAmount(int type) {
    return type == transaction::kServices || type == transaction::kInquiry;
}

// For a text that nothing has checked: whether the number that it begins with is above zero.
bool isPositive(const QString& number) {
    static const QRegularExpression start(R"(^\s*\+?0*[.,]?0*[1-9])");
    return start.match(number).hasMatch();
}

// For a text that has passed validateNumberForSetAmount. Read from its digits, not through a double, so that no
// minor unit is lost to rounding.
std::int64_t minorUnits(QString number, const QString& currencyCode) {
    number.replace(',', '.');
    const int decimals = getCurrencyMinorUnitByCurrencyCode(currencyCode.toInt());
    return (number.section('.', 0, 0) + number.section('.', 1).leftJustified(decimals, '0')).toLongLong();
}

std::optional<Refusal> checkPositive(const QString& number, const QString& currencyCode, const QString& name) {
    if (const auto refusal = validateNumberForSetAmount(number, currencyCode.toInt())) return settingIdle(*refusal);
    if (minorUnits(number, currencyCode) == 0) return outOfRange(name + " must be larger than zero.");
    return std::nullopt;
}

std::optional<Refusal> checkCashback(const AmountInput& input, std::int64_t amount) {
    if (input.transactionType != transaction::kCashback) {
        if (!isPositive(input.cashbackAmount)) return std::nullopt;
        return settingIdle({Global::NotAcceptCashbackForThisTransactionType,
                            "EmvDeviceErrorType_InvalidInput_NotAcceptCashbackForThisTransactionType"});
    }
    if (auto refusal = checkPositive(input.cashbackAmount, input.currencyCode, "Cashback")) return refusal;
    if (amount + minorUnits(input.cashbackAmount, input.currencyCode) > kLargestAmount)
        return outOfRange("Invalid amount and cashback.");
    return std::nullopt;
}

}  // namespace

std::optional<Refusal> checkAmountInput(const AmountInput& input) {
    if (auto refusal = checkCurrencyCode(input.currencyCode)) return refusal;
    if (const auto& characters = input.currencyCharacters; characters && !isGlyphCount(characters->size()))
        return settingIdle(outOfRange("[currencyCharacters count] should between 1 and 3."));
    if (carriesNoAmount(input.transactionType)) {
        if (!isPositive(input.amount)) return std::nullopt;
        return settingIdle({Global::NoAcceptAmountForThisTransactionType,
                            "EmvDeviceErrorType_InvalidInput_NoAcceptAmountForThisTransactionType"});
    }
    if (auto refusal = checkPositive(input.amount, input.currencyCode, "Amount")) return refusal;
    const std::int64_t amount = minorUnits(input.amount, input.currencyCode);
    if (amount > kLargestAmount) return outOfRange("Invalid amount.");
    return checkCashback(input, amount);
}

std::optional<Refusal> validateNumberForSetAmount(const QString& number, int currencyCode) {
    const Refusal separators = badFormat("Only accept one '.' or ','.");
    if (number.count('.') > 1 || number.count(',') > 1) return separators;

    const QString digits = QString(number).remove('.').remove(',');
    if (!isNumeric(digits)) return Refusal{Global::NotNumeric, "EmvDeviceErrorType_InvalidInput_NotNumeric"};

    const int decimals = getCurrencyMinorUnitByCurrencyCode(currencyCode);
    for (const char separator : {'.', ','})
        if (const qsizetype at = number.indexOf(separator); at >= 0 && number.size() - at - 1 > decimals)
            return badFormat(QString::asprintf(
                "Invalid decimal places. Maximum decimal places of currency code %d is %d.", currencyCode, decimals));

    bool fits = true;
    if ((!digits.isEmpty() && digits.toLongLong(&fits) > kLargestAmount) || !fits) return outOfRange("Invalid amount.");
    if (number.contains('.') && number.contains(',')) return separators;
    return std::nullopt;
}

std::optional<Refusal> checkCurrencyCode(const QString& currencyCode) {
    if (currencyCode.isNull() || !isNumeric(currencyCode)) return badFormat("Invalid currencyCode 2");
    if (currencyCode.toDouble() >= 10000) return badFormat("Invalid currencyCode 1");
    if (currencyCode.size() < 3) return badFormat("[currencyCode length] < 3");
    if (getCurrencyMinorUnitByCurrencyCode(currencyCode.toInt()) < 0)
        return Refusal{Global::InvalidInput,
                       "EmvDeviceErrorType_InvalidInput: Do not support currency code: '" + currencyCode + "'."};
    return std::nullopt;
}

std::optional<std::uint8_t> transactionTypeByte(int transactionType) {
    constexpr std::uint8_t kBytes[transaction::kTypeCount] = {0x04, 0x08, 0x02, 0x06, 0x10, 0x12, 0x14};
    return transaction::isKnown(transactionType) ? std::optional(kBytes[transactionType]) : std::nullopt;
}

Bytes packedAmount(const AmountInput& input) {
    const bool isCarried = !carriesNoAmount(input.transactionType);
    return packedDecimal(isCarried ? minorUnits(input.amount, input.currencyCode) : 0, kAmountBytes);
}

Bytes packedCashback(const AmountInput& input) {
    const bool isCarried = input.transactionType == transaction::kCashback;
    return packedDecimal(isCarried ? minorUnits(input.cashbackAmount, input.currencyCode) : 0, kAmountBytes);
}

void addAmounts(CommandData& data, const AmountInput& input) {
    data.add("amount", packedAmount(input)).add("cashback", packedCashback(input));
}

void addCurrency(CommandData& data, const QString& currencyCode) {
    const int code = currencyCode.toInt();
    data.add("currencyCode", packedDecimal(code, 2))
        .addByte("currencyExponent", getCurrencyMinorUnitByCurrencyCode(code));
}

QString getCurrencyCharacterHexString(int character) {
    return character >= 0 && character < std::ssize(kGlyphs) ? kGlyphs[character] : kNoGlyph;
}

CommandData getCommandPart_CurrencyCharacter(const QList<int>& characters) {
    CommandData glyphs;
    for (const int character : characters) {
        const QString glyph = getCurrencyCharacterHexString(character);
        if (glyph == kNoGlyph)
            return glyphs.refuse(
                settingIdle({Global::InvalidInput, "EmvDeviceErrorType_InvalidInput: Invalid CurrencyCharacter."}));
        glyphs.addRawHex(glyph);
    }
    return glyphs;
}

}  // namespace vantelo::zezov
