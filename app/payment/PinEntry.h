#pragma once

#include "app/payment/CardData.h"
#include "app/payment/KeyBardViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"

namespace vantelo {

// The body of a screen on which the cardholder types a PIN: a heading if any, six boxes, the keypad and the confirm
// button. The heading and the keypad span the screen. The digits never leave it in clear.
class PinEntry : public ui::Box {
public:
    PinEntry(QWidget* heading, Work onConfirm, KeyBardViewController::Grid grid = KeyBardViewController::Grid::Taller);

    void clear();
    // Gives the card what was typed, enciphered, and clears the digits. No digits mean no PIN. False, and the card
    // has no PIN, when the digits cannot be enciphered.
    [[nodiscard]] bool movePinTo(CardData& card);

private:
    void showDots();

    KeyBardViewController* kbVControl_;
    std::vector<ui::Label*> boxes_;
};

}  // namespace vantelo
