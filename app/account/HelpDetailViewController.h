#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// The help document that the app server's host serves.
class HelpDetailViewController : public BaseViewController {
private:
    void viewDidLoad() override;
};

}  // namespace vantelo
