#pragma once

#include "app/payment/BalanceInquiry.h"

namespace vantelo {

class PinEntry;

// The PIN screen of a balance inquiry whose reader has no keypad.
class BCardPasswordViewController : public ViewController {
public:
    BalanceInquiry inquiry;

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void inquiryAmout();

    PinEntry* entry_ = nullptr;
};

}  // namespace vantelo
