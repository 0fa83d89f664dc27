#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// A fixed mock-up of the quick-payment card list, with two sample cards. It sends nothing and leads nowhere.
class TestVC : public BaseViewController {
private:
    void viewDidLoad() override;
};

}  // namespace vantelo
