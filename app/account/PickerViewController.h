#pragma once

#include "app/shell/BaseViewController.h"
#include "platform/ui/TableView.h"

namespace vantelo {

// What the bank, province, city and branch pickers have in common: a list of names under a prompt.
class PickerViewController : public BaseViewController {
protected:
    // A bank's name, if there is one, stands above the list.
    void setUp(const QString& title, const QString& prompt, const QString& chosenBank = {});
    void showNames(const QStringList& names);

    virtual void didPick(int row) = 0;

    ui::TableData<QStringList> names_;

private:
    ui::TableView* table_ = nullptr;
};

}  // namespace vantelo
