#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

namespace ui {
class TextField;
}

// The number and the amount of a phone top-up.
class MobPhoneRechargeViewController : public BaseViewController {
private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void rightItemButton() override;
    void actionRecharge();

    std::optional<QString> pickedNumber_;
    ui::TextField* tfMobileNumber_ = nullptr;
    ui::TextField* tfMoney_ = nullptr;
};

}  // namespace vantelo
