#pragma once

#include "app/account/SettlementForm.h"
#include "app/account/VerifiedFormViewController.h"

namespace vantelo {

class PhotoSlot;

// Changes the settlement card of a merchant who is not approved yet, without an audit.
class ModifyCardInfoViewController : public VerifiedFormViewController, public SettlementForm {
public:
    // The present card.
    QString BankCardText;
    Branch branch;

private:
    void viewDidLoad() override;
    void didVerify() override;
    void submitButtonAction() override;

    PhotoSlot* holderPhoto_ = nullptr;
    PhotoSlot* cardPhoto_ = nullptr;
};

}  // namespace vantelo
