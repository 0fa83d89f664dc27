/*
 * Gives the tests of the account screens their common steps, from logging in and opening the
 * account page to photographing documents and filling the binding form, and direct access to the
 * sandbox shop and its requests.
 */
#pragma once

#include "app/account/AccountInfoVC.h"
#include "sandbox/server/Auditor.h"
#include "tests/support/Journey.h"

namespace vantelo {

// The steps that the journeys through the account's screens share.
class AccountJourney : public Journey {
protected:
    static constexpr char kNewCard[] = "6214830000000099";

    sandbox::Account& shop() { return *server.account(sandbox::logins::kLibrary); }
    sandbox::Auditor& auditor() { return server.state<sandbox::Auditor>(); }
    // Without any request the index is -1, for which value() returns an empty object.
    QJsonObject lastRequest(const QString& action) {
        return server.requests(action).value(server.requests(action).size() - 1);
    }

    Phone& openAccount(const QString& username = sandbox::logins::kLibrary) {
        logIn(username).tap("账户").waitForScreen<AccountInfoVC>();
        return phone.waitUntilIdle();
    }

    // From the camera's opening to the return to the form.
    Phone& shoot() { return phone.tap("快门").tap("使用照片"); }
    Phone& photograph(const QString& slot) {
        phone.tap(slot).tap("拍照");
        return shoot();
    }
    // The branch is listed under a name that begins with the bank's, so the bank must be given
    // exactly as shown.
    Phone& pickBranch(const QString& bank) {
        return phone.tap("开户银行").tap(bank).tap("重庆").tap("重庆市").tap(bank + "重庆江北支行");
    }

    Phone& fillBindingForm() {
        phone.type("真实姓名", "李四").type("身份证号", "310101198807150022").type("银行卡号", kNewCard);
        for (const char* slot : {"身份证正面", "身份证反面", "手持身份证", "银行卡正面"}) photograph(slot);
        return pickBranch("中国建设银行");
    }

    Phone& expectAlert(const QString& message) { return phone.waitFor(message).tap("确定"); }
};

}  // namespace vantelo
