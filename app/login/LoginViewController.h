#pragma once

#include "app/shell/ViewController.h"

namespace vantelo {

namespace ui {
class TextField;
}

// The root screen. It opens a session, logs in, fetches the account's merchants and opens the home screen.
class LoginViewController : public ViewController {
public:
    // Here an ended session can only mean that the connection is at fault.
    void sessionEnded() override;

private:
    void viewDidLoad() override;

    void logIn();
    void sendCredentials(const QString& username, const QString& password);
    void loadMerchants(const QString& username);
    // A step of the login.
    template <class Record>
    static Handlers<Record> step(std::function<void(const Record&)> onSuccess);

    ui::TextField* usernameField_ = nullptr;
    ui::TextField* passwordField_ = nullptr;
};

}  // namespace vantelo
