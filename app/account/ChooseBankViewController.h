#pragma once

#include "app/account/PickerViewController.h"

namespace vantelo {

// The first of the four pickers that name the branch of a settlement card.
class ChooseBankViewController : public PickerViewController {
private:
    void viewDidLoad() override;
    void didPick(int row) override;
};

}  // namespace vantelo
