#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// The outcome of a balance inquiry: the card's balance, or why there is none.
class CheckAmountViewController : public BaseViewController {
public:
    // The reply's code: "0" shows the balance, anything else the reason.
    QString code;
    QString balance;
    QString failReason;

private:
    void viewDidLoad() override;
};

}  // namespace vantelo
