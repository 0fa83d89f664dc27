#pragma once

#include "app/account/VerifiedFormViewController.h"

namespace vantelo {

class PhotoSlot;

// Replaces the photos of the identity card after the audit has rejected them.
class ModifyUserInfoViewController : public VerifiedFormViewController {
public:
    QString nameText;
    QString IDCardText;

private:
    void viewDidLoad() override;
    void submitButtonAction() override;

    PhotoSlot* front_ = nullptr;
    PhotoSlot* back_ = nullptr;
};

}  // namespace vantelo
