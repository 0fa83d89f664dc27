#include "app/account/ChangeBankCardViewController.h"
#include "app/account/ModifyAccountInfoVC.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sentence.h"
#include "platform/ui/TextField.h"
#include "tests/journeys/account/AccountJourney.h"
#include "tests/support/LoopPace.h"
#include "tests/support/PeakMemory.h"

namespace vantelo {
namespace {

using namespace sandbox;

// The merchant's name as long as a reply may hold, on the way to the settlement card's change: the sheet that offers
// the change for the current merchant puts the name into a button's title.
struct LongName : AccountJourney {
    static constexpr qsizetype kTextBytes = 7 << 20;

    void nameTheMerchant(const QByteArray& name) {
        const Merchant& merchant = shop().merchants[0];
        server.answerNextWithBody(
            "GetMerchantsNew.action",
            R"({"responseData":{"code":"0","data":{"code":"0","merchantList":[{"merchantName":")" + name +
                R"(","customerNo":")" + merchant.customerNo.toUtf8() + R"(","posSn":")" + merchant.posSn.toUtf8() +
                R"(","fee":")" + merchant.fee.toUtf8() + R"("}]}}})");
    }

    // The tap that opens the sheet, measured; then the choice, which is the merchant's all the same.
    void changeTheCardWith(const QString& piece) {
        const QByteArray name = piece.toUtf8().repeated(kTextBytes / piece.toUtf8().size());
        nameTheMerchant(name);
        openAccount().tap("修改账户信息").waitForScreen<ModifyAccountInfoVC>();
        phone.waitUntilIdle();

        const PeakMemory memory;
        const LoopPace pace;
        phone.tap("变更结算卡信息").waitFor("变更全部商户");
        const auto still = std::chrono::duration_cast<std::chrono::milliseconds>(pace.longestStill());
        const std::size_t held = memory.growth();
        std::printf("%s: the tap stills the window %lld ms and holds %zu KB more\n",
                    piece.size() == 1 ? "Word" : "Sentence", static_cast<long long>(still.count()), held >> 10);
        if (!kIsSanitized) {
            EXPECT_LT(still, 100ms);
        }
        // The screen's own copy of the name in the choice's words, and no more.
        if (!kKeepsFreedMemory) {
            EXPECT_LT(held, 2 * name.size() * sizeof(QChar));
        }
        for (const QString& shown : phone.texts()) EXPECT_LE(shown.size(), ui::Label::kLongestShown + 1);

        phone.tap(ui::Label::shownForm(ui::sentence("变更当前商户:%1", QString::fromUtf8(name))));
        EXPECT_EQ(phone.waitForScreen<ChangeBankCardViewController>().ownerId, shop().customerNo);
    }
};

TEST_F(LongName, OfOneWordKeepsTheSheetOfTheCardChangeAnswering) {
    changeTheCardWith("x");
}

TEST_F(LongName, OfSentencesKeepsTheSheetOfTheCardChangeAnswering) {
    changeTheCardWith("青禾便利店 ");
}

// A name of line breaks: the home screen shows it on the one line of its name, and every tile stays in the window.
TEST_F(LongName, OfLinesKeepsTheHomeScreensNameOnOneLine) {
    for (const char16_t lineBreak : {u'\n', u'\u2028', u'\r'}) {
        const QString name = QString("青禾" + QString(QChar(lineBreak))).repeated(60);
        SCOPED_TRACE(static_cast<int>(lineBreak));
        nameTheMerchant(name.toUtf8().replace("\n", "\\n").replace("\r", "\\r"));
        logIn();
        ui::Label* shown = nullptr;
        for (auto* label : application.window().findChildren<ui::Label*>())
            if (label->isVisible() && label->text().startsWith("青禾") && label->text().size() > 100) shown = label;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), ui::Label::shownForm(name, ui::Lines::One));
        EXPECT_LE(shown->height(), shown->fontMetrics().lineSpacing() + 1);
        for (const char* tile : {"刷卡", "快捷支付", "实名认证", "余额查询", "扫码支付", "提现"}) {
            for (auto* label : application.window().findChildren<ui::Label*>()) {
                if (label->text() != tile || !label->isVisible()) continue;
                const QRect place(label->mapTo(&application.window(), QPoint()), label->size());
                EXPECT_TRUE(application.window().rect().contains(place)) << tile;
            }
        }
        phone.screenshot(QString("Lines%1").arg(static_cast<int>(lineBreak)));
        phone.tap("账户").tap("退出登录").tap("确定").waitFor("登录");
    }
}

// The change request fills its card number field with the server's, and sends the field's text back. A number longer
// than the merchant could type is kept whole and sent whole; one past what a field holds is not cut but left out, the
// field says so, and what is sent is what the merchant types.
using CardNumberOfTheServer = AccountJourney;

TEST_F(CardNumberOfTheServer, IsSentWholeOrLeftOutAndSaidSo) {
    const QString whole = "6222" + QString(40, '1');
    shop().settlementCard.pan = whole;
    openAccount().tap("修改账户信息").tap("变更结算卡信息").tap("变更当前商户:青禾便利店");
    phone.waitForScreen<ChangeBankCardViewController>();
    EXPECT_EQ(phone.waitUntilIdle().widget<ui::TextField>().text(), whole);
    phone.tap("拍照");
    shoot().tap("提交");
    expectAlert("结算卡或开户行信息有误");
    EXPECT_EQ(lastRequest("C00501Add.action")["bankAccountNo"], whole);
    phone.screen()->popTo<AccountInfoVC>();

    shop().settlementCard.pan = QString(ui::TextField::kLongestKept + 1, '6');
    phone.tap("修改账户信息").tap("变更结算卡信息").tap("变更当前商户:青禾便利店");
    phone.waitForScreen<ChangeBankCardViewController>();
    const ui::TextField& field = phone.waitUntilIdle().widget<ui::TextField>();
    EXPECT_TRUE(field.isRefused());
    EXPECT_EQ(field.text(), std::nullopt);
    phone.waitFor(ui::TextField::kRefusal).screenshot("refused");
    phone.type("银行卡号", kNewCard).tap("拍照");
    shoot().tap("提交").waitFor("审核中");
    EXPECT_EQ(lastRequest("C00501Add.action")["bankAccountNo"], kNewCard);
}

// Every form whose field a server fills, given a text that the field refuses, too long or too dear to lay out: the
// field says so, the form sends nothing, and the merchant is told, in the form's own words where it has a check.
struct RefusedText;

struct Form {
    const char* name;
    std::function<void(RefusedText&, const QString& number)> fillAndSubmit;
    const char* action;
    const char* told;
};

struct RefusedText : AccountJourney, testing::WithParamInterface<std::tuple<Form, bool>> {
    static const Form kForms[];
};

void submitChangeRequest(Phone& phone) {
    phone.tap("拍照").tap("快门").tap("使用照片").tap("提交");
}

const Form RefusedText::kForms[] = {
    {"ChangeRequest",
     [](RefusedText& journey, const QString& number) {
         journey.shop().settlementCard.pan = number;
         journey.openAccount().tap("修改账户信息").tap("变更结算卡信息").tap("变更当前商户:青禾便利店");
         submitChangeRequest(journey.phone.waitFor(ui::TextField::kRefusal));
     },
     "C00501Add.action", "银行卡号内容过长，未能填入，请重新输入"},
    {"Resubmission",
     [](RefusedText& journey, const QString& number) {
         journey.openAccount().tap("修改账户信息").tap("变更结算卡信息").tap("变更当前商户:青禾便利店");
         submitChangeRequest(journey.phone);
         journey.phone.waitFor("审核中");
         journey.auditor().reject(journey.shop(), "照片不清晰");
         journey.auditor().openBills.at(logins::kLibrary).card.pan = number;
         submitChangeRequest(
             journey.phone.back().tap("修改账户信息").tap("照片不清晰").waitFor(ui::TextField::kRefusal));
     },
     "C005RejectCommit.action", "银行卡号内容过长，未能填入，请重新输入"},
    {"DirectChange",
     [](RefusedText& journey, const QString& number) {
         journey.shop().appAuditStatus = "WAIT_AUDIT";
         journey.shop().settlementCard.pan = number;
         journey.openAccount().tap("修改账户信息").tap("修改结算卡信息");
         journey.phone.type("请输入您的登录密码", "123456").tap("确定").tap("获取验证码").waitUntilIdle();
         journey.phone.type("请输入验证码", journey.server.smsOutbox.back().code).tap("确定");
         journey.phone.waitFor(ui::TextField::kRefusal);
         journey.photograph("手持身份证");
         journey.photograph("银行卡正面").tap("提交");
     },
     "UpdateBankInfo.action", "请收款卡号"},
};

TEST_P(RefusedText, IsNeitherSentAsNoneNorPassedOverInSilence) {
    const auto& [form, isTooLong] = GetParam();
    const QString number = isTooLong ? QString(ui::TextField::kLongestKept + 1, '6')
                                     : "6" + QString(ui::TextField::kLongestKept - 1, QChar(0x0301));
    form.fillAndSubmit(*this, number);
    phone.waitFor(form.told).screenshot(QString(form.name) + (isTooLong ? "TooLong" : "TooDear")).tap("确定");
    EXPECT_TRUE(server.requests(form.action).isEmpty());
    EXPECT_TRUE(phone.waitUntilIdle().widget<ui::TextField>().isRefused());
}

INSTANTIATE_TEST_SUITE_P(EveryForm, RefusedText,
                         testing::Combine(testing::ValuesIn(RefusedText::kForms), testing::Bool()),
                         [](const testing::TestParamInfo<RefusedText::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "TooLong" : "TooDear");
                         });

}  // namespace
}  // namespace vantelo
