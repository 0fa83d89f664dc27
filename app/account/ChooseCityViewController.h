#pragma once

#include "app/account/Area.h"
#include "app/account/PickerViewController.h"

namespace vantelo {

// The third picker: the branch's city.
class ChooseCityViewController : public PickerViewController {
public:
    QString bank;
    QString province;

private:
    void viewDidLoad() override;
    void didPick(int row) override;

    QList<Area::City> cities_;
};

}  // namespace vantelo
