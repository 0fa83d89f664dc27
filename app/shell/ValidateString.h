#pragma once

#include "app/shell/Amount.h"
#include "platform/ui/TextField.h"

namespace vantelo {

// The input checks of the forms.
class ValidateString {
public:
    enum class Kind { MobileNumber = 2, Money = 5 };

    // The amount of a field that reads "¥ 12.50"; 0 when it is no number.
    static Amount validateAmont(const QString& fieldText) { return Amount::fromText(fieldText.mid(2)); }

    // For TextField::shouldChange.
    static bool validateMobileNumber(const ui::Edit& edit) {
        return edit.replacement.isEmpty() ||
               (edit.replacement[0] >= '0' && edit.replacement[0] <= '9' && edit.position < kMobileLength);
    }
    static bool validateMoney(const ui::Edit&) { return true; }

    static bool validateTextField(Kind kind, const QString& text) {
        return kind == Kind::Money || text.size() == kMobileLength;
    }

private:
    static constexpr int kMobileLength = 11;
};

}  // namespace vantelo
