#include "platform/ui/Label.h"
#include "sandbox/readers/library/LibraryReader.h"
#include "tests/support/Cashier.h"
#include "tests/support/Journey.h"
#include "tests/support/LoopPace.h"
#include "tests/support/PeakMemory.h"

namespace vantelo {
namespace {

using namespace sandbox;

// The sanitizers slow every step, so there the pace is not the product's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kIsSanitized = true;
#else
constexpr bool kIsSanitized = false;
#endif

// Far longer than any step of the product's own takes, far shorter than laying out a reply's worth of text.
constexpr auto kLongestStill = 100ms;

// A hostile server's texts, as long as a reply may hold: one word that never breaks, and a sentence that wraps to
// thousands of lines. Each walk leads to the screens that show such a text of the server's.
struct LongTexts : Journey {
    static constexpr qsizetype kTextBytes = 7 << 20;
    static inline const QString kPieces[] = {"x", "用户名或密码错误。"};

    // What the server is set to say, before the walk; and the merchant's steps until it shows.
    struct Walk {
        const char* name;
        void (LongTexts::*prepare)(const QByteArray& text);
        void (LongTexts::*walk)(const QString& piece);
    };
    static const Walk kWalks[];

    static QString kindOf(const QString& piece) { return piece.size() == 1 ? "Word" : "Sentence"; }
    static QByteArray textOf(const QString& piece) {
        return piece.toUtf8().repeated(kTextBytes / piece.toUtf8().size());
    }

    // A refusal that holds its message once, as the bodies of the sandbox's own refusals hold it twice.
    static QByteArray refusalWith(const QByteArray& text) {
        return R"({"responseData":{"code":"1","data":{"code":"1","msg":")" + text + R"("}}})";
    }

    // The message of a login refusal, and then the merchant's name on the home screen.
    void refuseLoginAndNameTheMerchant(const QByteArray& text) {
        const Merchant& merchant = server.account(logins::kLibrary)->merchants[0];
        server.answerNextWithBody("LoginNew.action", refusalWith(text));
        server.answerNextWithBody(
            "GetMerchantsNew.action",
            R"({"responseData":{"code":"0","data":{"code":"0","merchantList":[{"merchantName":")" + text +
                R"(","customerNo":")" + merchant.customerNo.toUtf8() + R"(","posSn":")" + merchant.posSn.toUtf8() +
                R"("}]}}})");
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

    // Runs each walk with each text, with what the test measures around the walk itself.
    template <class Measure, class Judge>
    void walkEach(const Judge& judge) {
        reader.setPresent(true);
        for (const Walk& each : kWalks)
            for (const QString& piece : kPieces) {
                const QString name = each.name + kindOf(piece);
                SCOPED_TRACE(name.toStdString());
                (this->*each.prepare)(textOf(piece));
                const Measure measure;
                (this->*each.walk)(piece);
                for (const QString& shown : phone.texts()) EXPECT_LE(shown.size(), ui::Label::kLongestShown + 1);
                judge(name.toStdString(), measure);
                phone.screenshot(name);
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
};

TEST_F(LongTexts, KeepTheWindowAnswering) {
    // Over a socket, so that the server's work has turns of its own.
    useRealClockAndHttp();
    walkEach<LoopPace>([this](const std::string& name, const LoopPace& pace) {
        const auto still = std::chrono::duration_cast<std::chrono::milliseconds>(pace.longestStill());
        RecordProperty("longestStillMs" + name, std::to_string(still.count()));
        EXPECT_TRUE(kIsSanitized || still < kLongestStill) << still.count() << " ms";
    });
}

TEST_F(LongTexts, CostAtMostThreeRepliesOfMemory) {
    // Handed over directly, as the server keeps no copy of its own there while it sends. The peak is of the bytes held
    // at once, whatever the machine's load, so one copy of a reply too many crosses the bound.
    constexpr std::size_t kMostGrowth = 3 * (8 << 20);
    walkEach<PeakMemory>([this](const std::string& name, const PeakMemory& peak) {
        RecordProperty("peakGrowth" + name, std::to_string(peak.growth()));
        EXPECT_TRUE(kKeepsFreedMemory || peak.growth() <= kMostGrowth) << peak.growth();
    });
}

}  // namespace
}  // namespace vantelo
