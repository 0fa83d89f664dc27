#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// The product, its version, customer service and the agreement.
class AboutViewController : public BaseViewController {
private:
    void viewDidLoad() override;
};

}  // namespace vantelo
