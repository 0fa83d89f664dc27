#pragma once

#include "app/quickpay/QuickPayment.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

// Asks for an invitation code of ten characters on the way to a new-card payment. The code is neither checked nor sent.
class InvitationCodeViewController : public BaseViewController {
public:
    QuickPayment payment;
    QString name;
    QString idNum;

private:
    void viewDidLoad() override;
    void submitAction();
};

}  // namespace vantelo
