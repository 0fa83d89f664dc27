#pragma once

#include "app/shell/ViewController.h"

namespace vantelo {

// The three requests by which a merchant who is logged in proves to be the account's owner, in their order.
struct IdentityCheck {
    ViewController& screen;
    QString username;

    void checkPassword(const QString& password, Handlers<RetrunVO> handlers) const {
        screen.request(Call::Read, "LoginNew.action", {{"username", username}, {"password", password}},
                       std::move(handlers));
    }
    void sendCode(Handlers<RetrunVO> handlers) const {
        screen.request(Call::Read, "GetMuValidCode.action", {{"username", username}, {"interfaceType", ""}},
                       std::move(handlers));
    }
    void checkCode(const QString& code, Handlers<RetrunVO> handlers) const {
        screen.request(Call::Read, "VerifyBankInfoValidCode.action", {{"username", username}, {"validCode", code}},
                       std::move(handlers));
    }
};

}  // namespace vantelo
