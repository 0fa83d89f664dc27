#pragma once

#include <QString>
#include <span>

namespace vantelo {

// The banks that can hold a settlement card, with the app server's codes for them. Some of these codes differ from
// those of BankCodeNames.
class PickerBankCodes {
public:
    struct Bank {
        const char* name;
        const char* code;
    };

    static std::span<const Bank> all();
    // Null for what is not in the table.
    static QString codeOf(const QString& name);
    static QString nameOf(const QString& code);
};

}  // namespace vantelo
