#include "app/account/CertificationReadVC.h"
#include "app/account/CertificationVC.h"
#include "app/login/LoginViewController.h"
#include "app/shell/Unity.h"
#include "sandbox/server/CertifiedCards.h"
#include "tests/journeys/account/AccountJourney.h"
#include "tests/support/Cashier.h"
#include "tests/support/LostAnswers.h"

namespace vantelo {
namespace {

using namespace sandbox;

// The phone says that the outcome is not known, never that the write failed; it shows what the server holds, and a
// retry changes nothing more on the server.
class LostAnswer : public AccountJourney, public testing::WithParamInterface<Loss> {
protected:
    Phone& strikeThenTap(const QString& action, const QString& button) {
        return vantelo::strikeThenTap(GetParam(), server, phone, action, button);
    }
    Phone& expectTold(const QString& unknown, const QString& success) {
        return vantelo::expectTold(GetParam(), phone, unknown, success);
    }
};

TEST_P(LostAnswer, PasswordChangeSaysHowToSeeWhetherItWent) {
    logIn().open(Unity::getXibViewController("ModifyPwdViewController"));
    phone.type("原密码", "123456").type("新密码", "654321").type("确认密码", "654321");
    strikeThenTap("ModifyPassword.action", "确认修改");
    expectTold("网络连接超时,密码可能已修改,请用新密码登录确认", "密码修改成功");
    EXPECT_EQ(server.account(logins::kLibrary)->password, "654321");
    EXPECT_EQ(server.requests("ModifyPassword.action").size(), 1);
    EXPECT_FALSE(phone.sees("网络异常"));
    // A retry on the form finds the old password gone, and the new one logs in.
    if (!GetParam().isLost) return;
    phone.tap("确认修改").waitFor("原密码错误").tap("确定");
    EXPECT_EQ(server.account(logins::kLibrary)->password, "654321");
    phone.screen()->popToRoot();
    phone.type("手机号", logins::kLibrary).type("密码", "654321").tap("登录").waitForScreen<mainViewController>();
}

TEST_P(LostAnswer, DeletedCertifiedCardLeavesTheRereadList) {
    auto& certified = server.state<CertifiedCards>();
    certified.certify(logins::kLibrary, cards::debitChip);
    logIn().tap("实名认证").waitFor("审核通过");
    phone.swipeLeft("审核通过");
    strikeThenTap("DeleteNameList.action", "删除");
    if (GetParam().isLost) expectTold("网络连接超时,请以刷新后的列表确认是否已删除", {});
    phone.waitUntilIdle().wait(1s);
    EXPECT_TRUE(certified.entries.empty());
    EXPECT_FALSE(phone.sees("审核通过"));
    EXPECT_EQ(server.requests("DeleteNameList.action").size(), 1);
}

TEST_P(LostAnswer, WithdrawalIsQueriedAgainAndDrawnOnce) {
    Charge& charge =
        server.ledger().book({.amountFen = 800'00, .username = logins::kLibrary, .customerNo = "8610000001"});
    logIn().tap("提现").type("结算卡后六位", "234562").type("参考号", charge.externalId).tap("查询");
    expectAlert("查询成功");
    photograph("拍照");
    strikeThenTap("PosT0.action", "提现");
    // The query again finds the order withdrawn, which the sandbox's server says by refusing it.
    expectTold("网络连接超时,请以查询到的提现状态为准", "提现申请已提交");
    phone.waitFor(GetParam().isLost ? "该笔交易已提现" : "提现申请已提交")
        .tap("确定")
        .waitForScreen<mainViewController>();
    EXPECT_TRUE(charge.isWithdrawn);
    EXPECT_EQ(server.requests("PosT0.action").size(), GetParam().isLost ? 3 : 2);
}

TEST_P(LostAnswer, ResubmittedCardChangeShowsItsReview) {
    openAccount().tap("修改账户信息").tap("变更结算卡信息").tap("变更当前商户:青禾便利店");
    phone.type("银行卡号", kNewCard).tap("拍照");
    shoot();
    pickBranch("中国民生银行").tap("提交").waitFor("审核中");
    auditor().reject(shop(), "照片不清晰");
    phone.back().tap("修改账户信息").tap("照片不清晰").waitFor("中国民生银行重庆江北支行").tap("拍照");
    shoot();
    strikeThenTap("C005RejectCommit.action", "提交");
    expectTold("网络连接超时,请在变更记录中查看是否已提交", "已提交，请等待审核");
    // The list read again shows the change under review, where it would otherwise offer the rejected one again.
    phone.waitFor("审核中");
    EXPECT_FALSE(phone.sees("照片不清晰"));
    EXPECT_EQ(server.requests("C005RejectCommit.action").size(), 1);
}

TEST_P(LostAnswer, CertificationIsReadBack) {
    CardReader& reader = *world.reader(server.account(logins::kLibrary)->merchants[0].posSn);
    reader.setPresent(true);
    logIn().tap("实名认证").tap("添加银行卡").tap("刷卡认证");
    phone.waitUntil([this] { return !phone.screen<CertificationReadVC>(); });
    Cashier(phone, reader).reachReader().present(cards::debitStripe).enterPin("123456", "请填写银行卡信息");
    phone.tap("填写银行卡信息").type("姓名", cardholder::kName).type("身份证号", cardholder::kIdentityNo);
    phone.type("银行预留手机", "13900000011").tap("短信验证码").waitFor("发送成功");
    phone.type("请输入短信验证码", server.smsOutbox.back().code);
    strikeThenTap("AuthenticationVerify.action", "提交");
    expectTold("网络连接超时,正在查询该卡是否已实名认证", "实名认证成功");
    expectAlert(GetParam().isLost ? "该卡已实名认证" : "实名认证成功").waitForScreen<CertificationVC>();
    phone.waitFor("审核通过");
    EXPECT_EQ(server.state<CertifiedCards>().entries.size(), 1);
    // Written once, and read once after a lost answer.
    EXPECT_EQ(server.requests("AuthenticationVerify.action").size(), GetParam().isLost ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Losses, LostAnswer, testing::ValuesIn(kLosses), nameOfLoss);

}  // namespace
}  // namespace vantelo
