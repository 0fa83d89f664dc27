#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// The user's limit and settlement period, and the rate and cap of each of the user's merchants.
class AmountAndRateVC : public BaseViewController {
private:
    void viewDidLoad() override;
    void showRates(const QList<RateModel>& merchants);

    ui::Box* sections_ = nullptr;
};

}  // namespace vantelo
