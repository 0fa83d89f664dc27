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

// Payments measured after the first, and so many times the pad's PNGs beside them.
constexpr int kPayments = 5;

// From the home screen to the slip and back, under the virtual clock. The simulated reader, server and finger
// are counted too, as is what each touch repaints; the animations that fill the waits are not. The sign screen
// makes the pad's PNG at every stroke end, to judge the signature's size: that has a figure of its own, which the
// payment's leaves out. Each payment is followed by the same PNGs, so that both are measured as the machine runs
// at that moment.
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
    std::vector<double> signatures, payments;
    for (int each = 0; each < kPayments; ++each) {
        const double payment = 1000 * bench::cpuSecondsOnce(pay);
        signatures.push_back(1000 * bench::cpuSecondsOnce([&] {
                                 for (const QImage& pad : strokeEnds) MyView::png(pad);
                             }));
        payments.push_back(payment - signatures.back());
    }
    return {bench::medianOf(signatures) / double(strokeEnds.size()), bench::medianOf(payments)};
}

const Figures& figures() {
    static bench::EachRound<Figures> measured(measure);
    return measured();
}

// Within a frame at 60 Hz, so that the pen never waits for it.
const bool kStrokeEnd = bench::atMost("The signature pad's PNG at a stroke end of a name, ms of CPU", 16,
                                      [] { return figures().strokeEnd; });
const bool kPayment =
    bench::atMost("A chip payment on the screens, less the pad's PNG, ms of CPU", 50, [] { return figures().payment; });

}  // namespace
}  // namespace vantelo
