#pragma once

#include "app/account/PickerViewController.h"

namespace vantelo {

// The last picker: lists the bank's branches in the city, and hands the picked one to the form that began the chain.
class ChooseBranchViewController : public PickerViewController {
public:
    QString bank;
    // The city's.
    QString code;

    // This picker opens a new login screen instead of going back to the first one.
    void failPush() override;

private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void didPick(int row) override;

    void loadData();
    void showBranches(const QList<FindBank>& branches);
    void giveUp(const QString& reason);
    void PopToBank();

    QList<FindBank> branches_;
};

}  // namespace vantelo
