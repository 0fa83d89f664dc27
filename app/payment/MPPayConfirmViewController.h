#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// Confirms a phone top-up. The road ends on the card screen, which is opened without a reader and charges nothing.
class MPPayConfirmViewController : public BaseViewController {
public:
    QString mobileNumber;
    QString numType;
    QString rechargeMoney;
    QString pendingMoney;

private:
    void viewDidLoad() override;
    void actionDone();
};

}  // namespace vantelo
