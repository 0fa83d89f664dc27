#pragma once

#include "app/shell/BaseViewController.h"
#include "platform/ui/TableView.h"

namespace vantelo {

// The user's limit and settlement period, and the rate and cap of each of the user's merchants.
class AmountAndRateVC : public BaseViewController {
private:
    void viewDidLoad() override;
    void showRates(const QList<RateModel>& merchants);
    QWidget* makeRow(int group, int row) const;

    // Under each header, the records of its grid, two to a row: the first record's limit and period, then the
    // merchants with a reader, then the online ones.
    ui::TableData<std::vector<std::vector<RateModel>>> groups_;
    ui::TableView* table_ = nullptr;
};

}  // namespace vantelo
