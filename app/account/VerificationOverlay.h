#pragma once

#include "app/account/IdentityCheck.h"
#include "app/account/VerificationPanel.h"

namespace vantelo {

class SendCodeButton;

// Lies over a form until the merchant has given the login password and then an SMS code. Cancelling leaves the screen.
class VerificationOverlay : public VerificationPanel {
public:
    VerificationOverlay(IdentityCheck check, Work onPassed);

private:
    void confirmPassword();
    void beginCodeStep();
    void codeGet();
    void confirmCode();

    IdentityCheck check_;
    Work onPassed_;
    bool isPasswordAccepted_ = false;
    ui::TextField* field_;
    SendCodeButton* codeButton_;
};

}  // namespace vantelo
