#pragma once

#include "app/account/PickerViewController.h"

namespace vantelo {

// The second picker: the branch's province.
class ChooseProvinceViewController : public PickerViewController {
public:
    QString bank;

private:
    void viewDidLoad() override;
    void didPick(int row) override;
};

}  // namespace vantelo
