#pragma once

#include "app/binding/ReaderFamily.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

// The first step of binding a reader: the choice of its model. A successful binding returns to the screen that
// opened this one.
class BindPosViewController : public BaseViewController {
private:
    void viewDidLoad() override;
    void backItemButton() override { popToHome(); }

    QWidget* makeModelButton(ReaderFamily::Driver driver);
    void AllButtonAction(const ReaderFamily& family);
};

}  // namespace vantelo
