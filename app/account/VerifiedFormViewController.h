#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

namespace ui {
class Button;
}

// A form that changes the account at once, and is therefore out of reach until password and SMS code are given.
class VerifiedFormViewController : public BaseViewController {
public:
    // Whose password and code are checked.
    QString username;
    QString auditStatus;

protected:
    // Adds the submit button. A form that is not allowed stays out of reach, and asks for nothing.
    void setForm(QWidget* fields, QWidget* photos, bool isAllowed);
    virtual void didVerify() {}
    virtual void submitButtonAction() = 0;

    // Whatever the server answers is shown, and leads back to the account page, which reads what the server holds;
    // so does a lost answer, told as an outcome not known.
    void sendChange(const QString& action, const Dictionary& params);
    void tellAndLeave(const QString& message);
    // Puts the form within reach, or out of it again. Passing the check puts it within reach.
    void setFormReachable(bool isReachable);

private:
    void selfPopAndRefresh();

    QWidget* form_ = nullptr;
    ui::Button* submit_ = nullptr;
};

}  // namespace vantelo
