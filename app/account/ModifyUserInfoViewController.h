#pragma once

#include "app/account/VerifiedFormViewController.h"

namespace vantelo {

class PhotoSlot;

// Replaces the photos of the identity card after the audit has rejected them.
class ModifyUserInfoViewController : public VerifiedFormViewController {
public:
    QString nameText;
    QString IDCardText;

    // For a host that runs the check itself: "yes" puts the form within reach, if the audit allows a change.
    void InteractionEnabled(const QString& verdict);

private:
    void viewDidLoad() override;
    void submitButtonAction() override;
    bool isChangeAllowed() const { return auditStatus == u"AUDIT_REJECT"; }

    PhotoSlot* front_ = nullptr;
    PhotoSlot* back_ = nullptr;
};

}  // namespace vantelo
