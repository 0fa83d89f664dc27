#pragma once

#include "app/shell/ViewController.h"

namespace vantelo {

// A page that has a title and no content.
class SettlementPeriodViewController : public ViewController {
private:
    void viewDidLoad() override { addleftAndTitle("修改结算周期"); }
};

}  // namespace vantelo
