#pragma once

#include "readers/zezov/CommandData.h"
#include "readers/zezov/OperationInputs.h"

// Checking the callers' inputs and writing them as the old firmware reads them. Nothing here has state, and what
// writes an input expects one that has passed its check.
namespace vantelo::zezov::legacy {

// Each of these refusals sets the core idle.
Refusal invalidInput(const QString& detail);
Refusal invalidDataFormat(const QString& detail);
Refusal outOfRange(const QString& detail = {});

bool fitsTwoBytes(int value);
bool isTerminalTime(const QString& text);
// The six pairs of digits as binary bytes.
Bytes timeBytes(const QString& terminalTime);

std::optional<Refusal> checkCardTimeoutRefusal(int seconds);
std::optional<Refusal> checkCardRefusal(const CheckCardInput& input);
std::optional<Refusal> startEmvRefusal(const StartEmvInput& input);
// Each behind its length.
Bytes orderIDAndRandomNumber(const QString& orderID, const QString& randomNumber);
Bytes timeoutBytes(const StartEmvInput& input);

std::optional<Refusal> pinAndPanRefusal(const QString& pin, const QString& pan);
Bytes pinAndPanBytes(const QString& pin, const QString& pan);

// The transaction type of these two counts up from GlobalEmvEnum::FirstTransactionType.
std::optional<Refusal> amountRefusal(const AmountInput& input);
// Amount, cashback and currency in packed decimal, then the type.
Bytes getAmountCommandData(const AmountInput& input);

// The amount in the currency's minor units as twelve digits, rounded to them as printf rounds; a currency that the
// transport does not know counts two. An amount that has passed its check has twelve digits at most, which a double
// holds exactly enough for the rounding to give them back.
QString appendLeadingZeroForSetAmount(double amount, int currencyCode);

// The tag, the value's length in two bytes, and the value.
void appendTagDataToCmdDataWithTagId(std::uint16_t tag, Bytes& cmdData, const QString& hexString);

}  // namespace vantelo::zezov::legacy
