#pragma once

#include "app/payment/CardData.h"
#include "app/shell/ViewController.h"

namespace vantelo {

class PinEntry;

// The PIN screen of a payment whose reader has no keypad.
class BCardConsumePasswordViewController : public ViewController {
public:
    CardPayment payment;
    CardData card;

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void backItemButton() override;
    void actionDoneWithButton();

    PinEntry* entry_ = nullptr;
};

}  // namespace vantelo
