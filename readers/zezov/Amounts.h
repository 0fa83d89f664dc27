#pragma once

#include "readers/zezov/CommandData.h"
#include "readers/zezov/OperationInputs.h"

// Checking and encoding what a reader is told about the money. Amounts are whole minor units throughout.
namespace vantelo::zezov {

std::optional<Refusal> checkAmountInput(const AmountInput& input);
std::optional<Refusal> validateNumberForSetAmount(const QString& number, int currencyCode);
std::optional<Refusal> checkCurrencyCode(const QString& currencyCode);

// The value of tag 9C; nothing for an unknown type.
std::optional<std::uint8_t> transactionTypeByte(int transactionType);

// Twelve digits each, of an input that has passed its check. Zero where the type carries none.
Bytes packedAmount(const AmountInput& input);
Bytes packedCashback(const AmountInput& input);
// 9F02 and 9F03 of an input that has passed its check.
void addAmounts(CommandData& data, const AmountInput& input);
// 5F2A and 5F36 of a code that has passed its check.
void addCurrency(CommandData& data, const QString& currencyCode);

// A glyph of the reader's display: eight columns of 16 dots, low byte first. "NotFound" for an unknown character.
QString getCurrencyCharacterHexString(int character);
// The display has room for three.
constexpr bool isGlyphCount(qsizetype count) {
    return count >= 1 && count <= 3;
}
// The glyphs side by side, without a tag.
CommandData getCommandPart_CurrencyCharacter(const QList<int>& characters);

}  // namespace vantelo::zezov
