#pragma once

#include "platform/ui/TextField.h"

namespace vantelo {

// A field for a credit card's sixteen digits, shown in groups of four.
class CardNumberField : public ui::TextField {
public:
    explicit CardNumberField(const QString& placeholder);

    // None when the field holds none.
    QString digits() const { return text().value_or(QString()).remove(' '); }
    // By the Luhn rule (ISO/IEC 7812-1, annex B). No digits are no number.
    bool isValidCardNumber() const;

private:
    void regroup();
};

}  // namespace vantelo
