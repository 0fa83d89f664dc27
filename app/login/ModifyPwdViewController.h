#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

namespace ui {
class TextField;
}

// Changes the logged-in user's password, then returns to the login screen.
class ModifyPwdViewController : public BaseViewController {
private:
    void viewDidLoad() override;
    void submit();

    ui::TextField* oldField_ = nullptr;
    ui::TextField* newField_ = nullptr;
    ui::TextField* repeatField_ = nullptr;
};

}  // namespace vantelo
