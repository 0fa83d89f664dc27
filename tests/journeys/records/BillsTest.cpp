/*
 * Checks the list of bills and the screens behind it: paging, sorting into days, each day's
 * income, slips, withdrawals, the map and the balance. Tests either book charges in the sandbox
 * ledger, which the server then pages, or queue canned answers where the order, the form or the
 * faults of the data matter. The phone opens the list and pulls it down to refresh or up for the
 * next page, and the outcome is read from the texts on screen, from the table's own headers and
 * cells, or from the page numbers that the server was asked for. Faults and canned answers have to
 * be set before the action that is to meet them.
 */
#include <QBuffer>
#include <numeric>

#include "app/login/LoginViewController.h"
#include "app/payment/BalanceViewController.h"
#include "app/records/MapViewController.h"
#include "app/records/PayDetailVC.h"
#include "app/records/PayListTableViewCell.h"
#include "platform/core/Configuration.h"
#include "platform/devices/Devices.h"
#include "platform/ui/MapView.h"
#include "platform/ui/Sentence.h"
#include "platform/ui/TableView.h"
#include "tests/support/Journey.h"

namespace vantelo {
namespace {

using namespace sandbox;
using testing::ElementsAre;

constexpr char kPageAction[] = "QueryOrdersByPage.action";

struct Bills : Journey {
    // Amounts are in fen, grouped so that the last two digits stand apart: 4'999'99 is 4999.99
    // yuan. The coordinate puts the longitude first. The charge returned is the ledger's own, so a
    // test can read its order number or see whether it has been withdrawn.
    Charge& book(std::int64_t amountFen, const QDateTime& time = Clock::now(), Charge::Type type = Charge::Type::Card) {
        return server.ledger().book({.type = type,
                                     .amountFen = amountFen,
                                     .username = logins::kLibrary,
                                     .merchantName = "青禾便利店",
                                     .coordinate = "121.473701,31.230416",
                                     .pan = cards::debitChip.pan.c_str(),
                                     .bankCode = "CCB",
                                     .time = time});
    }

    ui::TableView& table() { return phone.widget<ui::TableView>(); }
    // Drags 100 pixels down from the very top. The wait outlasts the 3 s that pass between a pull
    // and its request, so an answer that isn't delayed is on show when this returns.
    Phone& pullDown() {
        table().scrollTo(0);
        return phone.drag(table(), {{100, 100}, {100, 140}, {100, 200}}).wait(3500ms);
    }
    // The drag has to begin at the list's end to pull for more instead of scrolling. Going back to
    // the top afterwards brings the newest day into view again, whose income the tests look for.
    Phone& pullUp() {
        table().scrollTo(table().maxOffset());
        phone.drag(table(), {{100, 200}, {100, 160}, {100, 100}}).wait(3500ms);
        table().scrollTo(0);
        return phone;
    }

    // In the order of asking, with failed requests included: a page asked for twice appears twice,
    // which is how the tests notice repeats and gaps.
    QStringList pagesAsked() const {
        QStringList pages;
        for (const QJsonObject& request : server.requests(kPageAction)) pages.append(request["pageNo"].toString());
        return pages;
    }
};

TEST_F(Bills, PagesAddUpToTheFenAndRefreshStartsAgain) {
    // Pages hold 20 bills, so the income grows from 20 * 4999.99 = 99999.80 to 199999.60 and, with
    // the last five, to 224999.55. The other figure is what the 45 bills leave of 500000.00,
    // 275000.45, and it is there from the first page on.
    for (int i = 0; i < 45; ++i) book(4'999'99, Clock::now().addSecs(i - 100));
    logIn().tap("账单").waitFor("收入:99999.80元");
    EXPECT_TRUE(phone.sees("￥275000.45"));
    EXPECT_TRUE(pullUp().sees("收入:199999.60元"));
    EXPECT_TRUE(pullUp().sees("收入:224999.55元"));
    // The third page was the last, so this pull is answered without a request: no "4" stands among
    // the pages asked.
    pullUp().waitFor("没有更多数据!").tap("确定");
    EXPECT_TRUE(pullDown().sees("收入:99999.80元"));
    EXPECT_THAT(pagesAsked(), ElementsAre("1", "2", "3", "1"));
}

TEST_F(Bills, SlowAndFailedLoadsNeitherRepeatNorSkipAPage) {
    for (int i = 0; i < 70; ++i) book(1'00);
    logIn().tap("账单").waitFor("收入:20.00元");
    server.faults.delay = 20s;
    // The first pull's answer takes 20 s and each pull waits 3.5 s, so the second one comes while
    // page 2 is still on its way. It must not ask for page 2 again or go on to page 3.
    pullUp();
    pullUp().waitFor("收入:40.00元");
    // Replaces all the faults at once, which also takes back the 20 s delay. The refresh that
    // fails here must not reset the paging: the next pull up asks for page 3, and its 20 bills
    // join the 40 still on show.
    server.faults = {.disconnect = 1};
    pullDown().waitFor("当前网络异常，请稍后重试！").tap("确定");
    EXPECT_TRUE(pullUp().sees("收入:60.00元"));

    server.faults.delay = 20s;
    // A refresh during a load waits its turn: page 4 brings the income to 70.00 first, and only
    // then does page 1 start the list again at 20.00.
    pullUp();
    pullDown().waitFor("收入:70.00元").waitFor("收入:20.00元");
    EXPECT_THAT(pagesAsked(), ElementsAre("1", "2", "1", "3", "4", "1"));
}

// The body goes out as raw text, since a QJsonObject could not hold a broken escape. Everything
// around the escape is well formed and reports success, so it alone has to make the whole answer
// fail.
TEST_F(Bills, APageWithABrokenEscapeIsANetworkFailureAndShowsNoBill) {
    // Read from the escapes after the broken one, its code would say "0".
    server.answerNextWithBody(kPageAction,
                              R"({"responseData":{"code":"0","data":{"code":"\u00\u0033\u0030",)"
                              R"("totalPage":1,"transList":[{"transDate":"2016-05-02","transListByDay":[)"
                              R"({"time":"10:00:00","type":"3","status":"交易成功","amount":"99.99"}]}]}}})");
    logIn().tap("账单").waitFor("当前网络异常，请稍后重试！").tap("确定");
    EXPECT_FALSE(phone.sees("收入:99.99元"));
}

TEST_F(Bills, EmptyListCanBeRefreshedAndEndsWithTheSession) {
    logIn().tap("今日收款").waitFor("暂无纪录!").tap("确定");
    // The list stays open though it was empty, so a bill booked later shows on the next refresh
    // without leaving the screen.
    book(12'50);
    EXPECT_TRUE(pullDown().sees("收入:12.50元"));
    server.faults.refuse = 1;
    pullDown().waitFor("系统繁忙").tap("确定");
    server.expireSessions();
    table().onRefresh();
    phone.waitForScreen<LoginViewController>();
}

// The days come oldest first, and one has no date. The dated ones are turned round to newest first
// and the dateless one is dropped with its 23:59:59 bill. Within a day the latest time leads, and
// "soon", which is no time, goes last.
TEST_F(Bills, DisorderedAndOddRecordsAreSortedIntoTheirDays) {
    server.answerNext(kPageAction, QJsonDocument::fromJson(R"({"code": "0", "totalPage": "1", "transList": [
        {"transDate": "2016-05-02", "transListByDay": [
            {"time": "soon", "type": "5", "amount": "3", "status": "交易成功", "externalId": null},
            {"time": "10:00:00", "type": "1", "amount": "5", "status": "交易失败", "pan": "62", "bankInfo": "/etc/x"},
            {"time": "11:00:00", "type": "3", "amount": 10.5, "status": "交易成功"}]},
        {"transListByDay": [{"time": "23:59:59", "type": "3", "amount": "1"}]},
        {"transDate": "2016-05-03", "transListByDay": [
            {"time": "08:00:00", "type": "4", "amount": "28", "status": "交易成功"},
            {"time": "09:00:00", "type": "2", "amount": "2500000.35", "status": "交易成功",
             "pan": "6225750000368155", "bankInfo": "CMB"}]}]})")
                                       .object());
    logIn().tap("账单").waitFor("收入:2500028.35元").screenshot();
    EXPECT_THAT(phone.texts().filter(QRegularExpression("日期|:00|soon|:59")),
                ElementsAre("    日期：2016-05-03", "09:00:00", "08:00:00", "    日期：2016-05-02", "11:00:00",
                            "10:00:00", "soon"));
    // The income of 2016-05-02 is 3 + 10.5 = 13.50: an amount may be a text or a number, and the
    // failed 5 doesn't count. Card numbers show their first and last four digits.
    for (const char* text : {"收入:13.50元", "6225*****8155", "百度支付"}) EXPECT_TRUE(phone.sees(text)) << text;
    // This bill's externalId is null, so there is nothing to ask details for, and the tap must
    // send no request.
    phone.tap("百度支付").wait(1s);
    EXPECT_TRUE(server.requests("QueryOrderDetail.action").isEmpty());
}

TEST_F(Bills, LaterPagesJoinTheDaysAlreadyShownInOrder) {
    const auto page = [](const QByteArray& bills) {
        return QJsonDocument::fromJson(R"({"code": "0", "totalPage": "2", "transList": [
            {"transDate": "2016-05-02", "transListByDay": [)" +
                                       bills + "]}]}")
            .object();
    };
    // Types 3 to 6 show as 微信, 支付宝, 百度 and 京东, so the names tell the bills apart. The second
    // page's 11:00 bill goes to the top, its 10:00 bill below the 10:00 bill already there, and
    // its 07:00 bill to the end.
    server.answerNext(kPageAction, page(R"({"time": "10:00:00", "type": "3"}, {"time": "08:00:00", "type": "4"})"));
    server.answerNext(kPageAction, page(R"({"time": "07:00:00", "type": "6"}, {"time": "11:00:00", "type": "5"},
                                           {"time": "10:00:00", "type": "6"})"));
    logIn().tap("账单").waitFor("08:00:00");
    pullUp().waitFor("07:00:00");
    // Newest first, and of the same time the one that came first.
    EXPECT_THAT(phone.texts().filter(QRegularExpression("^(微信|支付宝|百度|京东)支付$")),
                ElementsAre("百度支付", "微信支付", "京东支付", "支付宝支付", "京东支付"));
}

// What the list shows of a day when scrolled through: its date, its income, and each bill's time and amount.
struct ShownDay {
    QString date;
    Amount income;
    std::vector<std::pair<QString, Amount>> bills;
};

// Reads the list through the table's own headers and cells instead of the screen, so bills outside
// the view are checked too.
struct BillsBookedBetweenPages : Bills {
    static QStringList textsOf(QWidget* made) {
        // Takes over the widget and deletes it on return; only the copied texts outlive the call.
        const std::unique_ptr<QWidget> widget(made);
        QStringList texts;
        for (const QLabel* label : widget->findChildren<QLabel*>()) texts.append(label->text());
        return texts;
    }

    std::vector<ShownDay> shownDays() {
        // The \W* lets spaces and invisible marks stand between the label and the date. The
        // income, time and amount patterns are anchored at both ends, so no other text of a row is
        // taken for one of them.
        static const QRegularExpression kDate(R"(日期：\W*(\d{4}-\d\d-\d\d))"), kIncome(R"(^收入:(.+)元$)");
        static const QRegularExpression kTime(R"(^\d\d:\d\d:\d\d$)"), kAmount(R"(^\d+\.\d\d$)");
        std::vector<ShownDay> days;
        ui::TableView& list = table();
        for (int section = 0; section < list.sectionCount(); ++section) {
            // The reference holds only until the next section is added, so each day is filled
            // completely before the loop moves on.
            ShownDay& day = days.emplace_back();
            for (const QString& text : textsOf(list.header(section))) {
                if (const auto date = kDate.match(text); date.hasMatch()) day.date = date.captured(1);
                if (const auto income = kIncome.match(text); income.hasMatch())
                    day.income = Amount::fromText(income.captured(1));
            }
            for (int row = 0; row < list.rowCount(section); ++row) {
                const QStringList texts = textsOf(list.cell({section, row}));
                day.bills.emplace_back(texts.filter(kTime).value(0), Amount::fromText(texts.filter(kAmount).value(0)));
            }
        }
        return days;
    }
};

TEST_F(BillsBookedBetweenPages, ABillOfTheFirstPageThatTheSecondRepeatsIsShownAndCountedOnce) {
    // The first page ends on the 7.77 bill.
    const QDateTime start(Clock::now().date().addDays(-1), QTime(9, 0));
    // Listed newest first, page 1 holds bills 24 down to 5, and bill 5 is the 7.77 one: 19 * 1.00
    // + 7.77 = 26.77.
    for (int i = 0; i < 25; ++i) book(i == 5 ? 7'77 : 1'00, start.addSecs(60 * i));
    logIn().tap("账单").waitFor("收入:26.77元");
    // The new bill pushes the others down by one, so page 2 begins with the 7.77 bill again,
    // followed by five of 1.00. Counted once, the day comes to 26.77 + 5.00 = 31.77; counted
    // twice, it would be 39.54.
    book(5'00);
    EXPECT_TRUE(pullUp().sees("收入:31.77元"));
    int shown7_77 = 0;
    for (const ShownDay& day : shownDays())
        for (const auto& [time, amount] : day.bills) shown7_77 += amount == Amount::fromText(u"7.77");
    EXPECT_EQ(shown7_77, 1);
}

TEST_F(BillsBookedBetweenPages, TheCopyReadLastIsKeptAndBillsWithoutAnIdentityAsTheyCome) {
    const auto page = [](const QByteArray& days) {
        return QJsonDocument::fromJson(R"({"code": "0", "totalPage": "2", "transList": [)" + days + "]}").object();
    };
    // A comes twice within this page. The later copy, a success of 1, replaces the failed 5, so
    // the third of May has an income of 1.00. The second has B's 2 and the nameless 3, which makes
    // 5.00.
    server.answerNext(kPageAction, page(R"(
        {"transDate": "2016-05-03", "transListByDay": [
            {"time": "09:00:00", "type": "3", "amount": "5", "status": "交易失败", "externalId": "A"},
            {"time": "08:00:00", "type": "3", "amount": "1", "status": "交易成功", "externalId": "A"}]},
        {"transDate": "2016-05-02", "transListByDay": [
            {"time": "10:00:00", "type": "4", "amount": "2", "status": "交易成功", "externalId": "B"},
            {"time": "09:00:00", "type": "4", "amount": "3", "status": "交易成功"}]})"));
    // Both A and B now come under other days, and B with another amount. The second of May ends
    // with 1 + 3 + 3 = 7.00 and the first with B's 7.00.
    server.answerNext(kPageAction, page(R"(
        {"transDate": "2016-05-02", "transListByDay": [
            {"time": "09:00:00", "type": "4", "amount": "3", "status": "交易成功"},
            {"time": "09:30:00", "type": "3", "amount": "1", "status": "交易成功", "externalId": "A"}]},
        {"transDate": "2016-05-01", "transListByDay": [
            {"time": "10:00:00", "type": "4", "amount": "7", "status": "交易成功", "externalId": "B"}]})"));
    logIn().tap("账单").waitFor("收入:1.00元");
    EXPECT_TRUE(phone.sees("收入:5.00元"));
    pullUp().waitFor("收入:7.00元");
    // A moved to the second and B to the first, which leaves the third without a bill; the bills without an
    // identity are both kept.
    std::vector<std::pair<QString, std::vector<QString>>> shown;
    for (const ShownDay& day : shownDays()) {
        auto& [income, times] = shown.emplace_back(day.income.text(), std::vector<QString>{});
        for (const auto& [time, amount] : day.bills) times.push_back(time);
    }
    using Day = std::pair<QString, std::vector<QString>>;
    EXPECT_THAT(shown, ElementsAre(Day{"7.00", {"09:30:00", "09:00:00", "09:00:00"}}, Day{"7.00", {"10:00:00"}}));
}

// Goes through each layout with the extra bill booked after each page in turn and on each day in
// turn, and compares the whole list with the ledger every time. The session is kept throughout, so
// every round begins with a refresh of the list left by the one before.
TEST_F(BillsBookedBetweenPages, EveryBillIsShownOnceAndEveryDayCountsWhatItShows) {
    // The bills of each day, newest day first; the server pages them twenty at a time.
    const std::vector<std::vector<int>> layouts = {{25}, {20, 5}, {7, 19, 14}, {3, 17, 20, 1}, {19, 2}};
    constexpr int kBillsPerPage = 20;
    logIn().tap("账单").waitFor("暂无纪录!").tap("确定");
    for (const std::vector<int>& layout : layouts) {
        const int count = std::accumulate(layout.begin(), layout.end(), 0);
        // Rounded up: 25 bills make (25 + 19) / 20 = 2 pages, and 41 make 3.
        const int pages = (count + kBillsPerPage - 1) / kBillsPerPage;
        const QDate today = Clock::now().date();
        // The bill booked between two pages falls on each day of the list, or on a day newer than all.
        for (int gap = 1; gap <= pages; ++gap) {
            // The signed std::ssize matters here: against an unsigned size the -1 would turn into
            // a huge number and the loop would not run at all.
            for (int position = -1; position < std::ssize(layout); ++position) {
                SCOPED_TRACE(testing::Message() << "days of " << testing::PrintToString(layout)
                                                << ", booked after page " << gap << " on day " << position);
                server.ledger().clear();
                // Booked oldest first, so that the server lists them newest first; each a minute apart.
                std::map<std::pair<QString, QString>, int> booked;
                for (int day = std::ssize(layout) - 1; day >= 0; --day) {
                    // Day 0 is yesterday, which leaves today free for the extra bill at position
                    // -1.
                    const QDateTime first(today.addDays(-1 - day), QTime(8, 0));
                    for (int bill = 0; bill < layout[day]; ++bill) {
                        const QDateTime time = first.addSecs(60 * bill);
                        // The amounts rise by 0.07 with the number of bills noted so far, so the
                        // bill has to be booked before its entry is added below. The largest
                        // layout of 41 ends at 1.00 + 40 * 0.07 = 3.80, so a 5.00 can only be the
                        // extra bill.
                        book(1'00 + 7 * std::ssize(booked), time);
                        booked[{time.date().toString(Qt::ISODate), time.time().toString("HH:mm:ss")}] = 0;
                    }
                }
                // The refresh reads page 1, and the pulls after it read on to page gap, so that
                // the extra bill falls exactly behind that page.
                pullDown();
                for (int page = 2; page <= gap; ++page) pullUp();
                // At 23:00 it is newer than the day's other bills, which start at 08:00 a minute
                // apart, so it moves all of them and the older days down by one place.
                book(5'00, position < 0 ? Clock::now() : QDateTime(today.addDays(-1 - position), QTime(23, 0)));
                // The extra bill may open one more page: 40 bills fill 2 pages, but 41 need 3.
                const int pagesAfter = (count + 1 + kBillsPerPage - 1) / kBillsPerPage;
                // Where the bills were all read before, the list says so.
                for (int page = gap + 1; page <= pagesAfter; ++page)
                    if (pullUp().sees("没有更多数据!")) phone.tap("确定");

                for (const ShownDay& day : shownDays()) {
                    Amount sum;
                    for (const auto& [time, amount] : day.bills) {
                        sum += amount;
                        // The extra bill isn't in the map and may or may not be shown, depending
                        // on whether its page had already been read. Any other bill missing from
                        // the map is an error.
                        const auto bill = booked.find({day.date, time});
                        if (bill != booked.end())
                            ++bill->second;
                        else
                            EXPECT_EQ(amount, Amount::fromText(u"5.00"))
                                << "a bill never booked " << time.toStdString();
                    }
                    // The income must match the bills on show, not those in the ledger, so a bill
                    // that moved between pages may neither be counted twice nor be left in a total
                    // without its row.
                    EXPECT_EQ(sum, day.income) << day.date.toStdString();
                }
                for (const auto& [bill, shown] : booked)
                    EXPECT_EQ(shown, 1) << bill.first.toStdString() << ' ' << bill.second.toStdString();
            }
        }
    }
}

// Card bills of a day, newest first, a few seconds apart; each is named by its date and time.
struct BillsOfADay {
    QString date;
    QTime newest;
    int count;
    int secondsApart = 2;
};

// Checks the list while a long page is read over several turns of the run loop. Rows move as the
// parts come in, so a tap could open the bill that stood there before.
struct PagesReadInParts : Bills {
    QJsonObject page(const std::vector<BillsOfADay>& days) {
        QJsonArray transList;
        for (const BillsOfADay& day : days) {
            QJsonArray bills;
            for (int index = 0; index < day.count; ++index) {
                const QString time = day.newest.addSecs(-index * day.secondsApart).toString("HH:mm:ss");
                // Keyed by the time alone, so no two days of a round may share a time. The layouts
                // below keep to that: 1500 bills 3 s apart from 07:16:21 reach down to 06:01:24,
                // still above the first page's 06:00:00.
                dateOf[time] = day.date;
                bills.append(QJsonObject{{"time", time},
                                         {"type", "1"},
                                         {"amount", "1"},
                                         {"status", "交易成功"},
                                         {"pan", "6217000000009134"},
                                         {"externalId", day.date + ' ' + time}});
            }
            transList.append(QJsonObject{{"transDate", day.date}, {"transListByDay", bills}});
        }
        return {{"code", "0"}, {"totalPage", "2"}, {"transList", transList}};
    }

    // Taps bills in view, each of which must open the slip of the bill that its row shows.
    void tapBillsInView(int turn) {
        static const QRegularExpression kTime(R"(^\d\d:\d\d:\d\d$)");
        const QStringList times = phone.texts().filter(kTime);
        ASSERT_FALSE(times.isEmpty());
        // The topmost bill and the one in the middle of the view. The times are read from the
        // screen at each turn, as the rows may have moved since the last one.
        for (const QString& time : {times.first(), times[times.size() / 2]}) {
            phone.tap(time);
            auto* slip = phone.screen<PayDetailVC>();
            ASSERT_NE(slip, nullptr) << time.toStdString() << " at turn " << turn;
            // The slip names its bill by date and time, so a row that leads to a neighbour or to
            // another day shows here.
            EXPECT_EQ(slip->datetime, dateOf[time] + ' ' + time) << "at turn " << turn;
            slip->pop();
            phone.wait(0s);
        }
    }

    QMap<QString, QString> dateOf;
};

TEST_F(PagesReadInParts, EveryTapOpensTheBillItsRowShows) {
    // A day on show, then a later page of a few turns' reading that joins it, or that brings a newer day after a turn
    // that adds to the day on show and before one that adds an older day.
    const auto newerDayOf = [](int count) {
        return std::vector<BillsOfADay>{
            {"2016-05-02", {5, 50}, 1000, 1}, {"2016-05-03", {12, 0}, count, 1}, {"2016-05-01", {23, 0}, 1000, 1}};
    };
    const std::pair<const char*, std::vector<BillsOfADay>> laterPages[] = {
        {"joining", {{"2016-05-02", {7, 16, 21}, 1500, 3}}},
        {"newer day of 30", newerDayOf(30)},
        {"newer day of 1", newerDayOf(1)},
    };
    logIn();
    for (const auto& [name, laterPage] : laterPages) {
        SCOPED_TRACE(name);
        server.answerNext(kPageAction, page({{"2016-05-02", {6, 0}, 30}}));
        server.answerNext(kPageAction, page(laterPage));
        phone.tap("账单").waitFor("06:00:00");
        // The list can only scroll further once the later page has been added, so a greater offset
        // than this is the sign that it has been read.
        const int firstPageEnd = table().maxOffset();
        table().scrollTo(firstPageEnd);
        // Dragged here without pullUp(), whose wait would let the whole page be read before the
        // first tap.
        phone.drag(table(), {{100, 200}, {100, 160}, {100, 100}});
        table().scrollTo(0);
        // The pull's delay, after which the page is asked for; then each turn reads a part of it.
        phone.wait(3s);
        int turn = 0;
        // isRead is set before the taps, so the turn that finds the page complete still taps its
        // rows. The limit of 100 ends the loop if the page never arrives.
        for (bool isRead = false; !isRead && turn < 100; ++turn) {
            isRead = table().maxOffset() > firstPageEnd;
            tapBillsInView(turn);
            phone.wait(1ms);
        }
        EXPECT_GT(table().maxOffset(), firstPageEnd);
        // Before the page, between its parts and after it.
        EXPECT_GE(turn, 3);
        phone.back();
    }
}

TEST_F(Bills, AmountsAreShownAsTheNumbersThatTheServerMeant) {
    // An amount written as a number, and as its row shows it.
    const std::pair<const char*, const char*> amounts[] = {
        {"12.5", "12.50"},
        {"1.e2", "100.00"},
        {"0.0060", "0.01"},
        {"1234.5599999999999", "1234.56"},
        {"1234.567890123456789", "1234.57"},
        // As a double it is 88.00499999999999545.
        {"88.005000000000000001", "88.01"},
    };
    QByteArray records;
    // Written as raw text because forms such as 1. and 1.e2 are not strict JSON, and because a
    // QJsonObject would hold the long numbers as doubles.
    for (int i = 0; i < std::ssize(amounts); ++i)
        records += QString(R"(%1{"time":"10:0%2:00","type":"3","status":"交易成功","amount":%3})")
                       .arg(i ? "," : "")
                       .arg(i)
                       .arg(amounts[i].first)
                       .toUtf8();
    server.answerNextWithBody(kPageAction, R"({"responseData":{"code":"0","data":{"code":"0","totalPage":1.,)"
                                           R"("transList":[{"transDate":"2016-05-02",)"
                                           R"("transListByDay":[)" +
                                               records + "]}]}}}");
    // The sum of the amounts as shown, each rounded by itself: 12.50 + 100.00 + 0.01 + 1234.56 +
    // 1234.57 + 88.01 = 2669.65. Rounding only the total would give 2669.64.
    logIn().tap("账单").waitFor("收入:2669.65元");
    for (const auto& [written, shown] : amounts) EXPECT_TRUE(phone.texts().contains(shown)) << written;
    // Also proves that the totalPage of "1." was read as one page.
    pullUp().waitFor("没有更多数据!");
}

TEST_F(Bills, WithdrawalIsOfferedForTodaysLargeCardPaymentsInOpeningHours) {
    const QDate today = Clock::now().date();
    // The limits are included: 500.00 will do and 499.99 won't, and the hours run from 09:00:00 to
    // 21:00:00, where a second either side is refused. A payment of the day before isn't offered
    // even at noon.
    const struct {
        std::int64_t amountFen;
        int daysAgo;
        QTime viewedAt;
        bool isOffered;
    } cases[] = {
        {500'00, 0, {9, 0, 0}, true},   {500'00, 0, {8, 59, 59}, false}, {500'00, 0, {21, 0, 0}, true},
        {500'00, 0, {21, 0, 1}, false}, {499'99, 0, {12, 0, 0}, false},  {500'00, 1, {12, 0, 0}, false},
    };
    logIn();
    for (const auto& row : cases) {
        server.ledger().clear();
        book(row.amountFen, QDateTime(today.addDays(-row.daysAgo), {8, 0}));
        phone.tap("账单").waitFor("6217*****9134");
        // The clock is set once the list is open and before the slip is, so the offer is judged by
        // when the slip is viewed, not by the payment's 08:00.
        Clock::useVirtual(QDateTime(today, row.viewedAt));
        phone.tap("6217*****9134").waitFor("签购单");
        EXPECT_EQ(phone.canTap("提现"), row.isOffered) << row.viewedAt.toString().toStdString();
        phone.back().back();
    }
}

TEST_F(Bills, SlipIsSentWithdrawnOnceAndShowsItsPlace) {
    // Above the 500.00 from which a withdrawal is offered, and paid today, as the second half of
    // this journey needs.
    const Charge& charge = book(800'00);
    // Ten digits, one short of a mobile number, so the slip can't be sent yet; the pasted "1"
    // completes it.
    logIn().tap("账单").tap("6217*****9134").type("请输入手机号码", "1390000001");
    EXPECT_FALSE(phone.canTap("发送凭证"));
    phone.paste("请输入手机号码", "1").screenshot("services").tap("发送凭证").waitFor("提交成功");
    ASSERT_EQ(server.smsOutbox.size(), 1);
    EXPECT_TRUE(server.smsOutbox[0].text.contains(charge.externalId));
    // Sent, but its answer lost: the merchant is told where to see whether it went, not that it failed.
    server.faults.disconnect = 1;
    phone.tap("发送凭证").waitFor("网络连接超时,签购单可能已发送,请先查看该手机的短信").tap("确定");
    EXPECT_EQ(server.smsOutbox.size(), 2);

    // The same for the withdrawal, which this slip then offers no more; opened again, it does, and a second one is
    // refused in the server's words. The server paid out once.
    server.faults.disconnect = 1;
    phone.tap("提现").waitFor("网络连接超时,提现申请可能已提交,请在提现中查询该笔交易").tap("确定");
    EXPECT_FALSE(phone.canTap("提现"));
    phone.back().tap("6217*****9134").tap("提现").waitFor("该笔交易已提现").tap("确定");
    EXPECT_TRUE(charge.isWithdrawn);
    EXPECT_EQ(server.requests("AppT0.action").size(), 2);
    phone.tap("查看地图").wait(1s).screenshot().waitForScreen<MapViewController>();
}

TEST_F(Bills, OnlyASuccessfulCardPaymentHasASignedSlipAndItsServices) {
    const struct {
        const char* type;
        const char* status;
        const char* picture;
    } orders[] = {{"1", "交易成功", "card"}, {"1", "交易失败", "failed"}, {"2", "交易成功", "quick-from-list"}};
    book(800'00);
    logIn().tap("账单");
    for (const auto& order : orders) {
        // The list's row stays the same card payment throughout. Type and status come from this
        // one answer about the details, so it has to be queued again before each tap.
        server.answerNext("QueryOrderDetail.action", {{"code", "0"},
                                                      {"type", order.type},
                                                      {"status", order.status},
                                                      {"amount", "800"},
                                                      {"pan", "6217000000009134"},
                                                      {"sn", "041100000001"},
                                                      {"externalId", "260615000001"}});
        phone.tap("6217*****9134").waitFor(order.status).screenshot(order.picture);
        // A failed card payment still has the slip's headings but neither the signature's words
        // nor the sending; an order of type 2 has none of them.
        const bool isCard = order.type == QString("1");
        const bool isSigned = isCard && order.status == QString("交易成功");
        for (const char* text : {"签购单", "持卡人存根", "终 端 号"})
            EXPECT_EQ(phone.sees(text), isCard) << order.picture << text;
        for (const char* text : {"本人确认以上交易，同意将其计入本卡账户", "发送凭证"})
            EXPECT_EQ(phone.sees(text), isSigned) << order.picture << text;
        phone.back();
    }
}

TEST_F(Bills, RowStaysWhiteWhilePressed) {
    book(800'00);
    logIn().tap("账单").waitFor("6217*****9134");
    const QList<QLabel*> labels = phone.widget<ui::TableView>().findChildren<QLabel*>();
    // The number's ends are isolated beside its asterisks, which nobody sees.
    const auto found = std::ranges::find_if(labels, [](const QLabel* label) {
        return QString(label->text()).remove(QChar(0x2068)).remove(QChar(0x2069)) == "6217*****9134";
    });
    ASSERT_NE(found, labels.end());
    QWidget& title = **found;
    phone.touch(title, {2, 2});
    // Four pixels left of the number is the row itself, so this sees a highlight that the label
    // might cover. The finger is still down; lifting it opens the slip.
    EXPECT_EQ(phone.colorAt(title, {-4, 2}), ui::kWhite);
    phone.lift().waitForScreen<PayDetailVC>();
}

TEST_F(Bills, WalletOrdersOpenUnderTheirOwnWalletsName) {
    const std::pair<QString, QString> orders[] = {{"百度", book(5'00, Clock::now(), Charge::Type::Baidu).externalId},
                                                  {"京东", book(6'00, Clock::now(), Charge::Type::Jd).externalId}};
    logIn().tap("账单");
    for (const auto& [wallet, number] : orders) {
        phone.tap(wallet + "支付").waitFor(number);
        // The wallet's word, which a push may bring as the server named it, set into the title's.
        EXPECT_EQ(phone.screen()->navigationItem().title, ui::sentence("%1支付", wallet));
        phone.back();
    }
}

// Answers each request with the same yellow tile and notes its path. The answer is posted to the
// run loop, so it comes after send() has returned, as a network's would, and it carries its own
// copy of the bytes because the buffer is gone by then.
struct TileServer : Http, Owner {
    void send(const HttpRequest& request, Completion completion) override {
        paths.append(request.url.path());
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(Qt::yellow);
        QBuffer png;
        tile.save(&png, "PNG");
        RunLoop::main().post(*this, [completion, body = png.data()] { completion(HttpResponse{200, body}); });
    }

    QStringList paths;
};

TEST_F(Bills, MapAsksOnceForTheTilesAroundThePlace) {
    TileServer tiles;
    devices().http = &tiles;
    Configuration::set("phone/mapTiles", "http://maps.invalid/standard/");
    auto screen = std::make_unique<MapViewController>();
    screen->latitude = "31.230416";
    screen->longitude = "121.473701";
    auto& map = phone.open(std::move(screen)).widget<ui::MapView>();
    // Painting makes the map ask for its tiles, so it is painted once, given time for the answers
    // and painted again for the picture. The second painting must not ask again.
    map.grab();
    phone.wait(1s);
    const QImage picture = map.grab().toImage();
    // The path is zoom, column and row. At zoom 13 the world is 8192 tiles wide, and (121.473701 +
    // 180) / 360 * 8192 is about 6860.2, hence column 6860.
    EXPECT_EQ(tiles.paths.count("/standard/13/6860/3347.png"), 1);
    EXPECT_EQ(picture.pixelColor(5, 5), Qt::yellow);
    // The place lies at the centre, and just above it violet must cover the yellow of the tiles.
    EXPECT_EQ(picture.pixelColor(picture.rect().center() - QPoint(0, 10)), ui::kViolet);
}

TEST_F(Bills, BalanceScreenNeedsAReader) {
    book(100'01);
    // 500000.00 - 100.01 = 499899.99. The newcomer after this is asked to connect a reader and
    // sees the label only.
    logIn().open(std::make_unique<BalanceViewController>()).waitFor("剩余余额：499899.99 元").screenshot().back();
    logIn(logins::kNewcomer).open(std::make_unique<BalanceViewController>()).waitFor("请连接ZEZOV");
    EXPECT_TRUE(phone.sees("剩余余额:"));
}

}  // namespace
}  // namespace vantelo
