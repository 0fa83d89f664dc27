#include <QLoggingCategory>

#include "app/payment/MyView.h"
#include "app/shell/AppDelegate.h"
#include "sandbox/phone/World.h"
#include "tests/support/Cashier.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo {
namespace {

struct Figures {
    double strokeEnd = 0;
    double payment = 0;
};

// From the home screen to the slip and back, under the virtual clock. The simulated reader, server and finger
// are counted too, as is what each touch repaints; the animations that fill the waits are not. The sign screen
// makes the pad's PNG at every stroke end, to judge the signature's size: that has a figure of its own, which the
// payment's leaves out.
Figures measure() {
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
    // The first one connects the reader and loads the fonts, and keeps the pad as it was at each stroke end.
    std::vector<QImage> strokeEnds;
    {
        const Owner watch;
        NotificationCenter::observe(watch, MyView::kSignNotification,
                                    [&](const MyView* pad) { strokeEnds.push_back(pad->image()); });
        pay();
    }
    const double payment = bench::instructions(pay) / 1e6;
    const double signatures = bench::instructions([&] {
                                  for (const QImage& pad : strokeEnds) MyView::png(pad);
                              }) /
                              1e6;
    return {signatures / double(strokeEnds.size()), payment - signatures};
}

const Figures& figures() {
    static bench::EachRound<Figures> measured(measure);
    return measured();
}

// Within a frame at 60 Hz, so that the pen never waits for it.
const bool kStrokeEnd = bench::atMost(
    "The signature pad's PNG at a stroke end of a name, M instructions", bench::millionInstructionsIn(16),
    [] { return figures().strokeEnd; }, bench::Meter::Callgrind);
const bool kPayment = bench::atMost(
    "A chip payment on the screens, less the pad's PNG, M instructions", bench::millionInstructionsIn(50),
    [] { return figures().payment; }, bench::Meter::Callgrind);

}  // namespace
}  // namespace vantelo
