#pragma once

#include "app/account/IdentityCheck.h"
#include "app/account/VerificationPanel.h"

namespace vantelo {

class SendCodeButton;

// The check before a change, for a host that adds it to its own view: the password, then an SMS code that is asked
// for without a further tap. It removes itself when the code is accepted, or on "取消".
class vertifyView : public VerificationPanel, private Owner {
public:
    vertifyView(ViewController& host, const QString& username);

    // Called with "yes" when the password, and when the code, has been accepted.
    std::function<void(const QString&)> pwdBlock;
    std::function<void(const QString&)> transBlock;
    // The login is no longer valid. At first this is the host's way back to the login screen.
    Work failPush;

private:
    enum class Stage { Password, CheckingPassword, Code };

    void confirmBtn();
    void confirmPassword();
    void didAcceptPassword();
    void vertifyBtn();
    void confirmCode();
    void tell(const QString& message);
    void removeFromSuperview();
    // The handlers, made to end with this view.
    Handlers<RetrunVO> whileShown(Handlers<RetrunVO> handlers);

    IdentityCheck check_;
    Stage stage_ = Stage::Password;
    ui::Label* messageLabel_;
    ui::TextField* inputTextField_;
    SendCodeButton* codeNumber_;
};

}  // namespace vantelo
