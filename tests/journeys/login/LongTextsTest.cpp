#include "app/account/AccountInfoVC.h"
#include "app/account/BindBankCardViewController.h"
#include "platform/ui/Label.h"
#include "sandbox/readers/library/LibraryReader.h"
#include "tests/support/Cashier.h"
#include "tests/support/Journey.h"
#include "tests/support/LoopPace.h"
#include "tests/support/PeakMemory.h"

namespace vantelo {
namespace {

using namespace sandbox;

// A text of the server's, as shown and as written in the reply.
struct Piece {
    const char* kind;
    QString shown;
    QByteArray written;
};
const Piece kPieces[] = {
    {"Word", "x", "x"},
    {"Sentence", "用户名或密码错误。", "用户名或密码错误。"},
    // Each character written as an escape, which the JSON reader reads a character at a time.
    {"Escapes", "青", R"(\u9752)"},
    {"CombiningMarks", "\u0301", "\u0301"},
};

void PrintTo(const Piece& piece, std::ostream* out) {
    *out << piece.kind;
}

// A hostile server's texts, as long as a reply may hold: one word that never breaks, a sentence that wraps to
// thousands of lines, escapes and combining marks. Each walk leads to the screens that show such a text of the
// server's.
struct LongTexts : Journey, testing::WithParamInterface<Piece> {
    static constexpr qsizetype kTextBytes = 7 << 20;

    // What the server is set to say, before the walk; and the merchant's steps until it shows.
    struct Walk {
        const char* name;
        void (LongTexts::*prepare)(const QByteArray& text);
        void (LongTexts::*walk)(const QString& piece);
    };
    static const Walk kWalks[];

    static QByteArray textOf(const Piece& piece) { return piece.written.repeated(kTextBytes / piece.written.size()); }

    // A refusal that holds its message once, as the bodies of the sandbox's own refusals hold it twice.
    static QByteArray refusalWith(const QByteArray& text) {
        return R"({"responseData":{"code":"1","data":{"code":"1","msg":")" + text + R"("}}})";
    }
    // A success whose data holds these members besides its code.
    static QByteArray successWith(const QByteArray& members) {
        return R"({"responseData":{"code":"0","data":{"code":"0",)" + members + "}}}";
    }

    // The merchant list of the login, its one merchant so named, as often as it is asked for.
    void nameTheMerchant(const QByteArray& text, const char* login, int times = 1) {
        const Merchant& merchant = server.account(login)->merchants[0];
        const QByteArray body = successWith(R"("merchantList":[{"merchantName":")" + text + R"(","customerNo":")" +
                                            merchant.customerNo.toUtf8() + R"(","posSn":")" + merchant.posSn.toUtf8() +
                                            R"(","fee":")" + merchant.fee.toUtf8() + R"("}])");
        for (int time = 0; time < times; ++time) server.answerNextWithBody("GetMerchantsNew.action", body);
    }
    Phone& waitForTheText(const QString& piece) { return phone.waitFor(piece.repeated(16)); }

    // The message of a login refusal, and then the merchant's name on the home screen.
    void refuseLoginAndNameTheMerchant(const QByteArray& text) {
        server.answerNextWithBody("LoginNew.action", refusalWith(text));
        nameTheMerchant(text, logins::kLibrary);
        phone.type("手机号", logins::kLibrary).type("密码", "123456");
    }
    void logInAndHome(const QString& piece) {
        phone.tap("登录").waitFor(piece.repeated(16)).tap("确定");
        phone.tap("登录").waitForScreen<mainViewController>();
        phone.waitFor("￥").waitFor(piece.repeated(16));
    }

    // The reason of a declined payment, on the failure screen.
    void declineThePayment(const QByteArray& text) {
        logIn();
        server.answerNextWithBody("DoTrans.action", refusalWith(text));
    }
    void payByChip(const QString& piece) {
        cashier.pay("20", cards::debitChip);
        phone.waitFor("失败原因：" + piece);
    }

    // The reason of a refused balance inquiry, on its result screen.
    void refuseTheInquiry(const QByteArray& text) {
        logIn();
        server.answerNextWithBody("BalanceInquiry.action", refusalWith(text));
    }
    void inquire(const QString& piece) {
        phone.tap("余额查询");
        cashier.reachReader().present(cards::debitStripe).enterPin(cards::debitStripe.pin, "查询结果");
        phone.waitFor(piece.repeated(2));
    }

    // The merchant's name on the way to a card: in the merchant choice and on the card prompt, which the home screen
    // and the choice each ask the list for.
    void nameTheMerchantOfTheLibraryReader(const QByteArray& text) {
        nameTheMerchant(text, logins::kLibrary, 2);
        logIn();
    }
    void reachTheLibraryReader(const QString& piece) {
        cashier.enterAmount("20");
        phone.waitFor("商户选择");
        waitForTheText(piece);
        cashier.reachReader();
        waitForTheText(piece);
    }

    // The same name above the PIN that the phone asks for, as a ZEZOV reader has no keypad.
    void nameTheMerchantOfTheZezovReader(const QByteArray& text) {
        world.reader(serials::kZezov)->setPresent(true);
        nameTheMerchant(text, logins::kZezov, 2);
        logIn(logins::kZezov);
    }
    void swipeOnTheZezovReader(const QString& piece) {
        Cashier zezov{phone, *world.reader(serials::kZezov)};
        zezov.enterAmount("20").reachReader().present(cards::debitStripe);
        phone.waitFor("输入密码");
        waitForTheText(piece);
    }

    // The merchant's name at the head of the account page, and the settlement card's bank and branch there.
    void nameTheMerchantAndTheBank(const QByteArray& text) {
        nameTheMerchant(text, logins::kLibrary);
        logIn();
        server.answerNextWithBody("QueryDetailInfoNew.action",
                                  successWith(R"("username":")" + QByteArray(logins::kLibrary) +
                                              R"(","fee":"0.0060",)"
                                              R"("pan":"6222000000001234562","bankInfo":")" +
                                              text + R"(")"));
    }
    void openTheAccount(const QString& piece) {
        phone.tap("账户").waitForScreen<AccountInfoVC>();
        phone.waitUntil([&] { return phone.texts().filter(piece.repeated(16)).size() >= 2; }, "the name and the bank");
    }

    // A bill at a time that the server wrote as it liked.
    void listABill(const QByteArray& text) {
        logIn();
        server.answerNextWithBody(
            "QueryOrdersByPage.action",
            successWith(R"("totalPage":"1","transList":[{"transDate":"2026-06-15","totalAmount":"8.00",)"
                        R"("transListByDay":[{"amount":"8.00","externalId":"260615000001","pan":"6217000000009134",)"
                        R"("type":"1","status":"交易成功","transTime":"2026-06-15 10:00:00","bankInfo":"CCB",)"
                        R"("time":")" +
                        text + R"("}]}])"));
    }
    void openTheBills(const QString& piece) {
        phone.tap("账单");
        waitForTheText(piece);
    }

    // The merchant's name on the slip of a card payment, and a wallet's number in the details of its order.
    void slipWithTheMerchant(const QByteArray& text) {
        bookAndLogIn(Charge::Type::Card);
        server.answerNextWithBody(
            "QueryOrderDetail.action",
            successWith(R"("type":"1","status":"交易成功","amount":"8.00","pan":"6217000000009134",)"
                        R"("externalId":"260615000001","merchantName":")" +
                        text + R"(")"));
    }
    void detailsWithTheWalletsNumber(const QByteArray& text) {
        bookAndLogIn(Charge::Type::Baidu);
        server.answerNextWithBody("QueryOrderDetail.action",
                                  successWith(R"("type":"5","status":"交易成功","amount":"8.00",)"
                                              R"("externalId":"260615000001","transaction_id":")" +
                                              text + R"(")"));
    }
    void bookAndLogIn(Charge::Type type) {
        server.ledger().book({.type = type,
                              .amountFen = 8'00,
                              .username = logins::kLibrary,
                              .merchantName = "青禾便利店",
                              .pan = cards::debitChip.pan.c_str(),
                              .bankCode = "CCB",
                              .time = Clock::now()});
        logIn();
    }
    void openTheFirstBill(const QString& piece) {
        phone.tap("账单").waitUntil([this] { return phone.canTap("6217*****9134") || phone.canTap("百度支付"); });
        phone.tap(phone.canTap("百度支付") ? "百度支付" : "6217*****9134");
        // The wallet's number gets places to break at.
        phone.waitFor(piece.size() == 1 ? piece.repeated(16) : piece);
    }

    // The cardholder's name on a card saved for quick payments.
    void saveACardForTheHolder(const QByteArray& text) {
        logIn();
        server.answerNextWithBody("QueryAllQuickCards.action",
                                  successWith(R"("list":[{"id":"1","pan":"6225880000000000","bankInfo":"CMB",)"
                                              R"("tel":"13900000011","name":")" +
                                              text + R"("}])"));
    }
    void openTheQuickPayCards(const QString& piece) {
        phone.tap("快捷支付").wait(1s).keys("1").tap("确定");
        waitForTheText(piece);
    }

    // The names of the branches in the settlement card's bank pickers, and the one picked on the form. The way to the
    // city is the app's own lists alone, so it is walked before the measure.
    void nameTheBranch(const QByteArray& text) {
        logIn(logins::kNewcomer).tap("实名认证").waitFor("您还没有绑定银行卡").tap("现在绑定");
        phone.tap("开户银行").tap("中国建设银行").tap("重庆").waitFor("重庆市");
        server.answerNextWithBody(
            "FindBankInfo.action",
            successWith(R"("list":[{"ALLIED_BANK_CODE":"105653000011","NAME":")" + text + R"("}])"));
    }
    void pickTheBranch(const QString& piece) {
        phone.tap("重庆市");
        waitForTheText(piece);
        phone.tap(ui::Label::shownForm(piece.repeated(ui::Label::kLongestShown + 1)));
        phone.waitForScreen<BindBankCardViewController>();
        // In the form's row, which holds a few lines of it.
        phone.waitFor(piece.repeated(2));
    }

    // Runs each walk with each text, with what the test measures around the walk itself. The judge tells whether the
    // measure holds, and is told whether it is the walk's last; until then a walk whose measure does not hold is
    // walked again, so many times in all.
    template <class Measure, class Judge>
    void walkEach(const Judge& judge, int walks = 1) {
        reader.setPresent(true);
        const Piece& piece = GetParam();
        for (const Walk& each : kWalks) {
            const std::string name = each.name + std::string(piece.kind);
            SCOPED_TRACE(name);
            for (int walk = 1; walk <= walks; ++walk) {
                (this->*each.prepare)(textOf(piece));
                const Measure measure;
                (this->*each.walk)(piece.shown);
                for (const QString& shown : phone.texts()) EXPECT_LE(shown.size(), ui::Label::kLongestShown + 1);
                if (judge(name, measure, walk) || walk == walks) break;
                phone.screen()->popToRoot();
            }
            phone.screenshot(QString::fromStdString(name));
            phone.screen()->popToRoot();
        }
    }

    CardReader& reader = *world.reader(serials::kLibrary);
    Cashier cashier{phone, reader};
};

const LongTexts::Walk LongTexts::kWalks[] = {
    {"Login", &LongTexts::refuseLoginAndNameTheMerchant, &LongTexts::logInAndHome},
    {"Decline", &LongTexts::declineThePayment, &LongTexts::payByChip},
    {"Inquiry", &LongTexts::refuseTheInquiry, &LongTexts::inquire},
    {"CardPrompt", &LongTexts::nameTheMerchantOfTheLibraryReader, &LongTexts::reachTheLibraryReader},
    {"PhonePin", &LongTexts::nameTheMerchantOfTheZezovReader, &LongTexts::swipeOnTheZezovReader},
    {"Account", &LongTexts::nameTheMerchantAndTheBank, &LongTexts::openTheAccount},
    {"Bills", &LongTexts::listABill, &LongTexts::openTheBills},
    {"Slip", &LongTexts::slipWithTheMerchant, &LongTexts::openTheFirstBill},
    {"Details", &LongTexts::detailsWithTheWalletsNumber, &LongTexts::openTheFirstBill},
    {"QuickPayCards", &LongTexts::saveACardForTheHolder, &LongTexts::openTheQuickPayCards},
    {"Branches", &LongTexts::nameTheBranch, &LongTexts::pickTheBranch},
};

TEST_P(LongTexts, KeepTheWindowAnswering) {
    // Over a socket, so that the server's work has turns of its own.
    useRealClockAndHttp();
    walkEach<LoopPace>(
        [this](const std::string& name, const LoopPace& pace, int walk) {
            const auto still = std::chrono::duration_cast<std::chrono::milliseconds>(pace.longestStill());
            RecordProperty("longestStillMs" + name + std::to_string(walk), std::to_string(still.count()));
            return keptTheWindowAnswering(still, walk);
        },
        kStillWalks);
}

TEST_P(LongTexts, CostAtMostThreeRepliesOfMemory) {
    // Handed over directly, as the server keeps no copy of its own there while it sends. The peak is of the bytes held
    // at once, whatever the machine's load, so one copy of a reply too many crosses the bound.
    constexpr std::size_t kMostGrowth = 3 * (8 << 20);
    walkEach<PeakMemory>([this](const std::string& name, const PeakMemory& peak, int) {
        RecordProperty("peakGrowth" + name, std::to_string(peak.growth()));
        EXPECT_TRUE(kKeepsFreedMemory || peak.growth() <= kMostGrowth) << peak.growth();
        return true;
    });
}

INSTANTIATE_TEST_SUITE_P(, LongTexts, testing::ValuesIn(kPieces),
                         [](const testing::TestParamInfo<Piece>& piece) { return piece.param.kind; });

}  // namespace
}  // namespace vantelo
