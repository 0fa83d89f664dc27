#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

namespace ui {
class Label;
}

// The merchant's own balance as the app server has it; no card is read.
class BalanceViewController : public BaseViewController {
private:
    void viewDidLoad() override;
    void backItemButton() override { popToRoot(); }
    void load_data();

    ui::Label* balanceLab_ = nullptr;
};

}  // namespace vantelo
