#pragma once

#include <gtest/gtest.h>

#include "sandbox/server/AppServer.h"
#include "tests/support/Phone.h"

namespace vantelo {

// How the answer to a request that the server carries out fails to come: lost, later than the phone waits, cut off by
// a closed connection; or, as a control, repeated, when the first copy is the answer.
struct Loss {
    const char* name;
    void (*strike)(sandbox::Faults& faults);
    bool isLost = true;
};

inline constexpr Loss kLosses[] = {
    {"Lost", [](sandbox::Faults& faults) { faults.lose = 1; }},
    {"Late", [](sandbox::Faults& faults) { faults.delay = 131s; }},
    {"Closed", [](sandbox::Faults& faults) { faults.disconnect = 1; }},
    {"Repeated", [](sandbox::Faults& faults) { faults.repeat = 1; }, false},
};

inline std::string nameOfLoss(const testing::TestParamInfo<Loss>& info) {
    return info.param.name;
}

// The loss strikes the action's next request, which the button sends.
inline Phone& strikeThenTap(const Loss& loss, sandbox::AppServer& server, Phone& phone, const QString& action,
                            const QString& button) {
    server.faultyAction = action;
    loss.strike(server.faults);
    phone.tap(button).wait(1s);
    server.faults = {};
    server.faultyAction.clear();
    return phone;
}

// The words of an unknown outcome in an alert, which is answered, or, with the answer repeated, those of the success.
inline Phone& expectTold(const Loss& loss, Phone& phone, const QString& unknown, const QString& success) {
    phone.waitFor(loss.isLost ? unknown : success, 3min);
    return loss.isLost ? phone.tap("确定") : phone;
}

}  // namespace vantelo
