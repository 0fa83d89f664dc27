/*
 * Keeps a card number grouped while it is typed and checks its last digit.
 */
#include "app/quickpay/CardNumberField.h"

namespace vantelo {
namespace {

constexpr int kMostDigits = 16;
constexpr int kGroup = 4;

}  // namespace

CardNumberField::CardNumberField(const QString& placeholder) : TextField(placeholder) {
    digitsOnly();
    // Counts digits only: sixteen of them take nineteen characters with their spaces.
    shouldChange = [this](const ui::Edit&) { return digits().size() <= kMostDigits; };
    onChange = [this] { regroup(); };
}

bool CardNumberField::isValidCardNumber() const {
    const QString number = digits();
    int sum = 0;
    for (qsizetype fromRight = 0; fromRight < number.size(); ++fromRight) {
        // A doubled value above 9 counts as its digit sum: 8 gives 16, then 7.
        const int value = number[number.size() - 1 - fromRight].digitValue() * (fromRight % 2 == 0 ? 1 : 2);
        sum += value > 9 ? value - 9 : value;
    }
    return !number.isEmpty() && sum % 10 == 0;
}

void CardNumberField::regroup() {
    const int digitsBeforeCursor = static_cast<int>(QLineEdit::text().left(cursorPosition()).remove(' ').size());
    QString grouped = digits();
    // Steps by five, since each inserted space shifts the rest.
    for (qsizetype at = kGroup; at < grouped.size(); at += kGroup + 1) grouped.insert(at, ' ');
    setText(grouped);
    // After 5 digits the cursor stands at 6, past the space; after 4, at 4.
    setCursorPosition(digitsBeforeCursor + std::max(0, digitsBeforeCursor - 1) / kGroup);
}

}  // namespace vantelo
