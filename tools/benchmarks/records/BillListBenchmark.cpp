/*
 * Counts the instructions of scrolling and paging a list of 10,000 bills. A BillList opens the
 * bill screen in a window whose requests a BillServer answers with JSON built beforehand.
 * measure() then calls the table's refresh, load-more and scroll directly and lets the run loop
 * and the painting finish after each. The server's index of the next page tells when the list is
 * full.
 */
#include <QApplication>
#include <QJsonDocument>

#include "app/records/PayListViewController.h"
#include "platform/core/Configuration.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Http.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo {
namespace {

constexpr int kBillCount = 10'000;
constexpr int kBillsPerPage = 20;

// Has its replies ready, so that only the phone's work is measured.
struct BillServer : Http, Owner {
    BillServer() {
        const QDateTime newest = Clock::now();
        // Runs four pages past the 10,000 bills, to 504 pages in all, so that one is left to
        // measure once the list has taken 500.
        for (int first = 0; first < kBillCount + 4 * kBillsPerPage; first += kBillsPerPage) {
            QJsonArray bills;
            for (int i = 0; i < kBillsPerPage; ++i) {
                bills.append(QJsonObject{{"amount", "4999.99"},
                                         {"externalId", QString::number(first + i)},
                                         {"pan", "6217000000005829134"},
                                         {"type", QString::number(1 + i % 4)},
                                         {"status", "交易成功"},
                                         {"bankInfo", "CCB"},
                                         {"time", newest.addSecs(-first - i).toString("HH:mm:ss")}});
            }
            // Dates change every 50 bills, so a day runs on over pages: those from bills 0, 20 and
            // 40 bear the newest date, and the one from 60 the day before.
            const QJsonObject day{{"transDate", newest.addDays(-first / 50).toString("yyyy-MM-dd")},
                                  {"transListByDay", bills}};
            const QJsonObject data{{"code", "0"}, {"totalPage", 1000}, {"transList", QJsonArray{day}}};
            pages.append(QJsonDocument(QJsonObject{{"responseData", QJsonObject{{"data", data}}}}).toJson());
        }
    }

    // Pages go out in order, whatever the request asks for. The reply is posted to the run loop,
    // not given inside send().
    void send(const HttpRequest&, Completion completion) override {
        RunLoop::main().post(*this, [completion, body = pages[next++]] { completion(HttpResponse{200, body}); });
    }

    QList<QByteArray> pages;
    int next = 0;
};

struct BillList {
    BillList() {
        // The server has to be in place before the screen is pushed, since the screen's requests
        // go through devices().
        devices().http = &server;
        Configuration::set("server/address", "https://bills.invalid");
        window.show();
        window.navigation().push(std::make_unique<PayListViewController>());
        finishWork();
        for (QWidget* widget : window.findChildren<QWidget*>())
            if (auto* found = dynamic_cast<ui::TableView*>(widget)) table = found;
    }

    static void finishWork(Duration wait = 0s) {
        driveUntil([] { return false; }, wait);
        QApplication::processEvents();
    }

    // From a pull to the painted list.
    void pull(const Work& action) {
        action();
        finishWork(4s);
    }

    // Goes by the pages served, so a pull that requests nothing would keep this loop from ending.
    void loadAll() {
        while (server.next < kBillCount / kBillsPerPage) pull(table->onLoadMore);
    }

    // Declared before the window and so destroyed after it: the server outlives the screen that
    // sends to it.
    BillServer server;
    ui::Window window;
    ui::TableView* table = nullptr;
};

struct Figures {
    double frame = 0;
    double furtherPageOverFirst = 0;
};

// Both figures from one list, which takes a while to fill under callgrind.
Figures measure() {
    BillList list;
    const auto first = [&] {
        list.server.next = 0;
        list.pull(list.table->onRefresh);
    };
    // Left uncounted, so that what only a first refresh costs stays out of the divisor.
    first();
    const double firstPage = bench::instructions(first);
    list.loadAll();
    const double furtherPage = bench::instructions([&] { list.pull(list.table->onLoadMore); });
    // Each frame lands on other rows, as in the fastest scroll.
    const auto frame = [&] {
        // Wraps round at the end, and needs a list taller than its view, as maxOffset() is the
        // divisor. With a maximum of 5,000, offset 4,500 leads to 497.
        list.table->scrollTo((list.table->offset() + 997) % list.table->maxOffset());
        list.finishWork();
    };
    frame();
    return {bench::instructions(frame) / 1e6, furtherPage / firstPage};
}

const Figures& figures() {
    static bench::EachRound<Figures> measured(measure);
    return measured();
}

// Within a frame at 60 Hz.
const bool kFrame = bench::atMost(
    "Scrolling 10,000 bills, M instructions for a frame", bench::millionInstructionsIn(16),
    [] { return figures().frame; }, bench::Meter::Callgrind);
const bool kPage = bench::atMost(
    "A page after 10,000 bills, times the first", 2, [] { return figures().furtherPageOverFirst; },
    bench::Meter::Callgrind);

}  // namespace
}  // namespace vantelo
