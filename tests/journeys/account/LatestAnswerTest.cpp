#include "app/account/AccountNotices.h"
#include "app/account/CertificationVC.h"
#include "app/quickpay/UnCardConsumeViewController.h"
#include "app/shell/Notices.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "sandbox/server/CertifiedCards.h"
#include "sandbox/server/QuickPayState.h"
#include "tests/journeys/account/AccountJourney.h"

namespace vantelo {
namespace {

// When the answers to two reads of one thing land, relative to each other, and whether one is lost.
struct Order {
    const char* name;
    const char* what;
    Duration firstDelay, secondDelay;
    int firstLost = 0, secondLost = 0;
};

const Order kOrders[] = {
    {"FirstLast", "the first answer last", 5s, 0s},
    {"FirstFirst", "the first answer first, after the second read", 1s, 3s},
    {"FirstLost", "the first answer lost", 0s, 0s, 1},
    {"SecondLost", "the second answer lost", 1s, 0s, 0, 1},
};

// A screen reads the same thing twice while what the server holds changes between the two: whatever order the
// answers land in, what shows is the answer to the second read; with that lost, a network failure and nothing older.
class LatestAnswer : public AccountJourney, public testing::WithParamInterface<Order> {
protected:
    // Before each read, `change(1)` and `change(2)` change what the server holds. The server takes each read with the
    // switches set after it is sent, and its answer is fixed as it is taken. Switches aimed at one action are set
    // before, as the read may reach that action only after other requests, and the next read waits until the server
    // has taken this one.
    void readTwice(const std::function<void()>& read, const std::function<void(int)>& change) {
        const Order& order = GetParam();
        const QString& aimed = server.faultyAction;
        for (const auto& [nth, delay, lost] :
             {std::tuple(1, order.firstDelay, order.firstLost), std::tuple(2, order.secondDelay, order.secondLost)}) {
            change(nth);
            const qsizetype taken = aimed.isEmpty() ? 0 : server.requests(aimed).size();
            const auto setSwitches = [&, delay, lost] {
                server.faults.delay = delay;
                server.faults.lose = lost;
            };
            if (!aimed.isEmpty()) setSwitches();
            read();
            if (aimed.isEmpty()) setSwitches();
            phone.waitUntil([&] { return aimed.isEmpty() || server.requests(aimed).size() > taken; });
            phone.wait(30ms);
        }
        server.faults = {};
    }
    // What shows in the end: the second answer's text, or a network failure where it was lost, in an alert or, where
    // the screen only flashes it, for a moment.
    void expectSecond(const QString& failure, const QString& first, const QString& second, bool alerted = true) {
        if (GetParam().secondLost) {
            phone.waitFor(failure, 3min);
            if (alerted) phone.tap("确定");
            EXPECT_EQ(phone.timesShown(failure, 10s), 0);
            EXPECT_FALSE(phone.sees(second));
        } else {
            phone.waitFor(second);
            phone.wait(10s);
            EXPECT_TRUE(phone.sees(second));
        }
        EXPECT_FALSE(phone.sees(first)) << GetParam().what;
    }
};

TEST_P(LatestAnswer, HomeFigures) {
    logIn();
    readTwice([] { NotificationCenter::post(notices::kQueryBasicInfo); },
              [this](int nth) { shop().dayLimitFen = nth == 1 ? 1'500'00 : 1'000'00; });
    expectSecond("当前网络异常，请稍后重试！", "￥1500.00", "￥1000.00");
}

TEST_P(LatestAnswer, AccountPage) {
    openAccount();
    readTwice([] { NotificationCenter::post(notices::kRefreshAccount); },
              [this](int nth) { shop().settlementCard.bankInfo = nth == 1 ? "青禾银行一支行" : "青禾银行二支行"; });
    expectSecond("网络异常，请稍后再试！", "青禾银行一支行", "青禾银行二支行");
    // Neither read's progress view is left behind.
    phone.waitUntilIdle();
}

// Home reads the merchants again when a merchant or a reader is added.
TEST_P(LatestAnswer, HomeMerchantList) {
    logIn();
    sandbox::Merchant& merchant = shop().merchants[0];
    const MerchantChoice current{merchant.name, merchant.posSn, merchant.customerNo};
    int reads = 0;
    readTwice([&] { NotificationCenter::post(++reads == 1 ? notices::kAddDevices : notices::kAddCustomer, current); },
              [&](int nth) { merchant.name = nth == 1 ? "青禾一号店" : "青禾二号店"; });
    expectSecond("当前网络异常，请稍后重试！", "青禾一号店", "青禾二号店");
}

// A bank-card list reads itself each time its screen appears, also on the way back to it and after a deletion. Its
// progress view blocks the window while a read waits, so a merchant cannot ask again before the answer: the second
// read comes from the screen appearing again, as it does when a screen that covered it leaves.
class LatestCardList : public LatestAnswer {
protected:
    template <class Screen>
    void readListTwice(const std::function<void(int)>& change) {
        Screen& list = phone.waitForScreen<Screen>();
        phone.waitUntilIdle();
        readTwice(
            [&] {
                list.push(std::make_unique<ui::Screen>());
                phone.wait(10ms);
                list.popAbove();
            },
            change);
    }
    // What the screen keeps of the list: one card where the second answer came, none where it was lost.
    void expectRowsKept() {
        phone.waitUntilIdle();
        EXPECT_EQ(phone.widget<ui::TableView>().rowCount(0), GetParam().secondLost ? 0 : 1);
    }
};

TEST_P(LatestCardList, QuickPaySavedCards) {
    logIn().tap("快捷支付").wait(1s).keys("1").tap("确定");
    auto& saved = server.state<sandbox::QuickPayState>().cards;
    server.faultyAction = "QueryAllQuickCards.action";
    readListTwice<UnCardConsumeViewController>([&](int nth) {
        saved = {{"1", sandbox::logins::kLibrary,
                  nth == 1 ? &sandbox::cards::creditChip : &sandbox::cards::creditStripe, sandbox::cardholder::kName,
                  sandbox::cardholder::kMobile}};
    });
    expectSecond("当前网络异常，请稍后重试！", "招商银行", "中国银行");
    expectRowsKept();
}

TEST_P(LatestCardList, CertifiedCards) {
    logIn().tap("实名认证");
    auto& certified = server.state<sandbox::CertifiedCards>();
    server.faultyAction = "FindNameList.action";
    readListTwice<CertificationVC>([&](int nth) {
        certified.entries.clear();
        certified.certify(sandbox::logins::kLibrary,
                          nth == 1 ? sandbox::cards::debitChip : sandbox::cards::debitStripe);
    });
    expectSecond("当前网络异常，请稍后重试", "建设银行", "工商银行", false);
    expectRowsKept();
}

INSTANTIATE_TEST_SUITE_P(Orders, LatestCardList, testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Orders, LatestAnswer, testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantelo
