/*
 * Judges a mobile number while it is typed: an edit first reports whether it leaves a usable
 * number and is then let through or refused, and the end of editing judges the whole text again.
 */
#include "app/shell/MobileNumberField.h"

#include "app/shell/TextTools.h"

namespace vantelo {
namespace {

constexpr int kLength = 11;

bool leavesValidNumber(const ui::Edit& edit) {
    // An insertion from position 11 on is refused, so the text before it stays and is what counts.
    if (edit.position >= kLength) return checkPhoneNumInput(edit.before);
    // The eleventh digit arrives at position 10 with ten before it and is judged together with
    // them. Deleting it happens at the same position but with eleven before, which the size test
    // tells apart and reports as unusable.
    return edit.position == kLength - 1 && edit.before.size() != kLength &&
           checkPhoneNumInput(edit.before + edit.replacement);
}

}  // namespace

MobileNumberField::MobileNumberField(const QString& placeholder, std::function<void(bool)> onVerdict)
    : TextField(placeholder) {
    digitsOnly();
    shouldChange = [onVerdict](const ui::Edit& edit) {
        onVerdict(leavesValidNumber(edit));
        // A number made too long by an insertion must still let its end be deleted.
        return edit.position < kLength || edit.replacement.isEmpty();
    };
    onEndEditing = [this, onVerdict] { onVerdict(isValid()); };
}

bool MobileNumberField::isValid() const {
    const std::optional<QString> number = text();
    return number && checkPhoneNumInput(*number);
}

}  // namespace vantelo
