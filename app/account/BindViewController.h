#pragma once

#include "app/account/BindBankCardViewController.h"

namespace vantelo {

// The binding screen for the smallest display, of 640 x 960 pixels.
class BindViewController : public BindBankCardViewController {
private:
    int photoHeight() const override { return 52; }
    QString photoSheetTitle() const override { return "获取图片"; }
};

}  // namespace vantelo
