#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// The service agreement.
class ProtocalViewController : public BaseViewController {
private:
    void viewDidLoad() override;
};

}  // namespace vantelo
