#include <QApplication>

#include "app/account/AmountAndRateVC.h"
#include "app/binding/ChangeUserViewController.h"
#include "app/records/PayListViewController.h"
#include "platform/core/Configuration.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/LongLists.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo {
namespace {

constexpr int kRows = 10'000;

// Has one reply of each list ready, of so many rows, so that only the phone's work is measured.
struct ListServer : Http, Owner {
    QMap<QString, QByteArray> replies{{"GetMerchantsNew.action", longLists::merchants(kRows)},
                                      {"CustomerAllInFo.action", longLists::rates(kRows)},
                                      {"QueryOrdersByPage.action", longLists::bills(kRows)}};

    void send(const HttpRequest& request, Completion completion) override {
        const QByteArray body = replies.value(request.url.path().section('/', -1));
        RunLoop::main().post(*this, [completion, body] { completion(HttpResponse{200, body}); });
    }
};

struct Phone {
    Phone() {
        devices().http = &server;
        Configuration::set("server/address", "https://lists.invalid");
        window.show();
        window.navigation().push(std::make_unique<ui::Screen>());
    }

    static void finishWork(Duration wait = 0s) {
        driveUntil([] { return false; }, wait);
        QApplication::processEvents();
    }

    // From the push to the painted list, when the screen has come into view.
    void open(std::unique_ptr<ui::Screen> screen) {
        window.navigation().push(std::move(screen));
        finishWork(kTransition);
    }
    void leave() {
        window.navigation().shown()->popToRoot();
        finishWork(kTransition);
    }
    ui::TableView& table() {
        for (QWidget* widget : window.navigation().shown()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<ui::TableView*>(widget)) return *found;
        throw std::logic_error("no list");
    }

    static constexpr Duration kTransition = 1s;

    ListServer server;
    ui::Window window;
};

struct Figures {
    double open = 0;
    double frame = 0;
    double tap = 0;
};

// The second opening, as the first loads the fonts; a frame lands on other rows each time, as in the fastest scroll.
template <class Screen>
Figures measure(const std::function<void(ui::TableView&, int time)>& tap = {}) {
    Phone phone;
    const auto open = [&] { phone.open(std::make_unique<Screen>()); };
    open();
    phone.leave();
    Figures figures{.open = bench::instructions(open) / 1e6};
    ui::TableView& table = phone.table();
    const auto frame = [&] {
        table.scrollTo((table.offset() + 997) % table.maxOffset());
        phone.finishWork();
    };
    frame();
    figures.frame = bench::instructions(frame) / 1e6;
    if (tap) {
        tap(table, 0);
        phone.finishWork();
        figures.tap = bench::instructions([&] {
                          tap(table, 1);
                          phone.finishWork();
                      }) /
                      1e6;
    }
    return figures;
}

// Each tap chooses another merchant with a reader, among the rows in view: every other one has one.
void chooseMerchant(ui::TableView& table, int time) {
    const int firstInView = table.offset() / ui::scaled(60) + 1;
    table.onSelect({0, (firstInView & ~1) + 2 * (time + 1)});
}

const Figures& merchants() {
    static bench::EachRound<Figures> measured([] { return measure<ChangeUserViewController>(chooseMerchant); });
    return measured();
}
const Figures& rates() {
    static bench::EachRound<Figures> measured([] { return measure<AmountAndRateVC>(); });
    return measured();
}
const Figures& bills() {
    static bench::EachRound<Figures> measured([] { return measure<PayListViewController>(); });
    return measured();
}

// Opening stills the window no longer than a tenth of a second, and a tap or a frame no longer than a frame at 60 Hz.
constexpr double kOpening = bench::millionInstructionsIn(100);
constexpr double kFrame = bench::millionInstructionsIn(16);

const bool kMerchantsOpen = bench::atMost(
    "Opening 10,000 merchants, M instructions", kOpening, [] { return merchants().open; }, bench::Meter::Callgrind);
const bool kMerchantsFrame = bench::atMost(
    "Scrolling 10,000 merchants, M instructions for a frame", kFrame, [] { return merchants().frame; },
    bench::Meter::Callgrind);
const bool kMerchantsTap = bench::atMost(
    "Choosing one of 10,000 merchants, M instructions", kFrame, [] { return merchants().tap; },
    bench::Meter::Callgrind);
const bool kRatesOpen = bench::atMost(
    "Opening the rates of 10,000 merchants, M instructions", kOpening, [] { return rates().open; },
    bench::Meter::Callgrind);
const bool kRatesFrame = bench::atMost(
    "Scrolling the rates of 10,000 merchants, M instructions for a frame", kFrame, [] { return rates().frame; },
    bench::Meter::Callgrind);
const bool kBillsOpen = bench::atMost(
    "Opening a page of 10,000 bills, M instructions", kOpening, [] { return bills().open; }, bench::Meter::Callgrind);

}  // namespace
}  // namespace vantelo
