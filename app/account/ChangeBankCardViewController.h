#pragma once

#include "app/account/SettlementForm.h"
#include "app/shell/BaseViewController.h"

namespace vantelo {

class PhotoSlot;

// An approved merchant's request to change the settlement card, which takes effect after an audit.
class ChangeBankCardViewController : public BaseViewController, public SettlementForm {
public:
    // For a new request: a merchant's number or, for all merchants, the user name; and the present account.
    QString ownerId;
    C005LoadInfoVO account;
    // For a resubmission, in place of those.
    std::optional<C005BillVO> rejectedBill;

private:
    void viewDidLoad() override;
    void viewWillAppear() override;

    Branch presentBranch() const;
    void PhotoAction();
    Dictionary params(const QString& cardNumber, const QString& photo) const;
    void subMitAction();

    QWidget* photoArea_ = nullptr;
    QWidget* previewArea_ = nullptr;
    PhotoSlot* photo_ = nullptr;
};

}  // namespace vantelo
