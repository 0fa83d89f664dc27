#pragma once

#include <gmock/gmock.h>

#include "app/shell/AppDelegate.h"
#include "app/shell/mainViewController.h"
#include "sandbox/phone/World.h"
#include "sandbox/server/Action.h"
#include "tests/support/Phone.h"

namespace vantelo {

// The whole application in its sandbox, at the login screen.
class Journey : public testing::Test {
protected:
    // Ends on the home screen, its figures loaded.
    Phone& logIn(const QString& username = sandbox::logins::kLibrary) {
        phone.type("手机号", username).type("密码", server.account(username)->password).tap("登录");
        phone.waitForScreen<mainViewController>();
        return phone.waitFor("￥");
    }

    void useRealClockAndHttp() {
        Clock::useReal();
        world.serveOverHttp();
    }

    sandbox::World world;
    sandbox::AppServer& server = world.server;
    AppDelegate application;
    Phone phone{application.window()};
};

}  // namespace vantelo
