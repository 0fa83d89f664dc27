#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// Points the merchant to a bank's credit-card application, by a QR code or through the browser.
class ApplyCreditCardViewController : public BaseViewController {
private:
    void viewDidLoad() override;
};

}  // namespace vantelo
