#include "app/account/AccountInfoVC.h"
#include "app/account/ChangeBankCardViewController.h"
#include "app/records/PayDetailVC.h"
#include "platform/ui/TableView.h"
#include "tests/support/Cashier.h"
#include "tests/support/Journey.h"
#include "tests/support/LongLists.h"
#include "tests/support/LoopPace.h"

namespace vantelo {
namespace {

using namespace sandbox;
using longLists::merchantName;

// Far longer than any step of the product's own takes, far shorter than making a widget for every row of such a list.
constexpr auto kLongestStill = 100ms;
// A busy machine now and then stills one walk for a moment, where a cost that grows with the list stills each.
constexpr int kTimes = 3;

// A server that lists far more than any merchant has: so many merchants, rates, requests or bills in one reply. Each
// walk opens a screen that lists them, scrolls it and taps a row, and each of those steps must keep the window
// answering.
struct LongLists : Journey {
    static constexpr int kRows = 10'000;

    struct Walk {
        const char* name;
        // Until the screen is a tap away, with the server's reply ready.
        void (LongLists::*prepare)();
        void (LongLists::*open)();
        // A tap on a row of those in view once the list has scrolled; none where a row takes no tap.
        void (LongLists::*tap)();
    };
    static const Walk kWalks[];

    void toTheAccount() {
        logIn().tap("账户").waitForScreen<AccountInfoVC>();
        phone.waitUntilIdle();
    }

    void prepareMerchantList() {
        toTheAccount();
        server.answerNextWithBody("GetMerchantsNew.action", longLists::merchants(kRows));
    }
    void openMerchantList() { phone.tap("切换商户").waitFor(merchantName(0)); }
    // The choice made far down the list is the one that the account then shows.
    void chooseMerchant() {
        const QString name = chooseInView();
        phone.tap("确定").waitForScreen<AccountInfoVC>();
        phone.waitFor(name);
    }
    // The merchants that a payment can go through, the first of them chosen.
    void prepareMerchantChoice() {
        logIn();
        server.answerNextWithBody("GetMerchantsNew.action", longLists::merchants(kRows));
        cashier.typeAmount("1");
    }
    void openMerchantChoice() { phone.tap("请刷卡").waitFor(merchantName(0)); }
    void chooseMerchantToPay() {
        chooseInView();
        phone.back();
    }
    // The last merchant in view that a tap can choose: every other one has a reader.
    QString chooseInView() {
        static const QRegularExpression kEvenName(R"(^分店\d{4}[02468]号$)");
        const QStringList named = phone.texts().filter(kEvenName);
        if (named.isEmpty()) throw Phone::Stuck("no merchant in view");
        phone.tap(named.last());
        return named.last();
    }

    void prepareRates() {
        toTheAccount();
        server.answerNextWithBody("CustomerAllInFo.action", longLists::rates(kRows));
    }
    void openRates() { phone.tap("额度与费率").waitFor(merchantName(1)); }

    void prepareChangeRequests() {
        toTheAccount();
        server.answerNextWithBody("C005BillDetail.action", longLists::changeRequests(kRows));
    }
    void openChangeRequests() { phone.tap("修改账户信息").waitFor("审核中"); }
    void resubmitARequest() { phone.tap("户名不符").waitForScreen<ChangeBankCardViewController>(); }

    void prepareBills() {
        logIn();
        server.answerNextWithBody("QueryOrdersByPage.action", longLists::bills(kRows));
    }
    void openBills() { phone.tap("账单").waitFor("6217*****9134"); }
    void openABill() {
        phone.tap("6217*****9134").waitForScreen<PayDetailVC>();
        phone.waitFor("订单不存在").tap("确定");
    }

    // Flicks through a few screens of the list, stopping short of its end, then back to the top.
    void scroll() {
        auto& list = phone.widget<ui::TableView>();
        const int x = list.width() / 2, top = list.height() / 5, bottom = list.height() - top;
        QList<QPoint> up, down;
        for (int y = bottom; y >= top; y -= 20) up.append({x, y});
        for (int y = top; y <= bottom; y += 20) down.append({x, y});
        for (int time = 0; time < 8; ++time) phone.drag(list, up);
        for (int time = 0; time < 2; ++time) phone.drag(list, down);
        EXPECT_GT(list.offset(), 0);
    }

    CardReader& reader = *world.reader(serials::kLibrary);
    Cashier cashier{phone, reader};
};

const LongLists::Walk LongLists::kWalks[] = {
    {"MerchantList", &LongLists::prepareMerchantList, &LongLists::openMerchantList, &LongLists::chooseMerchant},
    {"MerchantChoice", &LongLists::prepareMerchantChoice, &LongLists::openMerchantChoice,
     &LongLists::chooseMerchantToPay},
    {"Rates", &LongLists::prepareRates, &LongLists::openRates, nullptr},
    {"ChangeRequests", &LongLists::prepareChangeRequests, &LongLists::openChangeRequests, &LongLists::resubmitARequest},
    {"Bills", &LongLists::prepareBills, &LongLists::openBills, &LongLists::openABill},
};

TEST_F(LongLists, KeepTheWindowAnsweringOnOpeningScrollingAndTapping) {
    // Over a socket, so that the server's work has turns of its own.
    useRealClockAndHttp();
    reader.setPresent(true);
    for (const Walk& each : kWalks) {
        SCOPED_TRACE(each.name);
        for (int walk = 1; walk <= kTimes; ++walk) {
            (this->*each.prepare)();
            std::vector<std::pair<std::string, ThreadClock::duration>> stills;
            const auto measure = [&](const char* step, void (LongLists::*action)()) {
                const LoopPace pace;
                (this->*action)();
                stills.emplace_back(each.name + std::string(step), pace.longestStill());
            };
            measure("Open", each.open);
            measure("Scroll", &LongLists::scroll);
            phone.screenshot(QString("scrolled-") + each.name);
            if (each.tap) measure("Tap", each.tap);

            bool isAnswering = true;
            for (const auto& [step, still] : stills) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(still).count();
                RecordProperty("longestStillMs" + step, std::to_string(ms));
                const bool isQuick = kIsSanitized || still < kLongestStill;
                EXPECT_TRUE(isQuick || walk < kTimes) << step << ": " << ms << " ms, in each of " << kTimes << " walks";
                isAnswering &= isQuick;
            }
            phone.screen()->popToRoot();
            if (isAnswering || walk == kTimes) break;
        }
    }
}

}  // namespace
}  // namespace vantelo
