#pragma once

#include "app/shell/ViewController.h"

namespace vantelo {

// Tells the merchant when withdrawn money arrives. It asks the server nothing.
class WithdrawalViewController : public ViewController {
private:
    void viewDidLoad() override;
};

}  // namespace vantelo
