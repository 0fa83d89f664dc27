#include <QLoggingCategory>

#include "app/shell/AppDelegate.h"
#include "sandbox/phone/World.h"
#include "tests/support/Cashier.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo {
namespace {

// From the home screen to the slip and back, under the virtual clock. The simulated reader, server and finger
// are counted too, as is what each touch repaints; the animations that fill the waits are not.
double millisecondsOfAPayment() {
    // The offscreen display warns whenever the window turns.
    QLoggingCategory::setFilterRules("default.warning=false");
    sandbox::World world;
    AppDelegate application;
    Phone phone(application.window());
    sandbox::CardReader& reader = *world.reader(sandbox::serials::kLibrary);
    reader.setPresent(true);
    phone.type("手机号", sandbox::logins::kLibrary).type("密码", "123456").tap("登录").waitFor("￥");

    const auto pay = [&] {
        Cashier(phone, reader).pay("12.5", sandbox::cards::debitChip);
        phone.wait(3s).waitFor("签购单").back();
    };
    // The first one connects the reader and loads the fonts.
    pay();
    return 1000 * bench::cpuSeconds(pay);
}

const bool kPayment = bench::atMost("A chip payment through the screens, ms of CPU", 50, millisecondsOfAPayment);

}  // namespace
}  // namespace vantelo
