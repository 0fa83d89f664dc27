#include "app/records/PayDetailVC.h"
#include "tests/support/Journey.h"
#include "tests/support/LostAnswers.h"

namespace vantelo {
namespace {

using namespace sandbox;

struct SlipLoss : Journey, testing::WithParamInterface<Loss> {
    // The slip of a card payment of today, which may be withdrawn at once.
    Phone& openSlip() {
        server.ledger().book({.amountFen = 800'00,
                              .username = logins::kLibrary,
                              .merchantName = "青禾便利店",
                              .pan = cards::debitChip.pan.c_str(),
                              .bankCode = "CCB"});
        return logIn().tap("账单").tap("6217*****9134");
    }
};

// Sent, its answer lost: the merchant is told where to see whether the slip went, and not to send it again blindly.
TEST_P(SlipLoss, SentSlipSaysWhereToSeeIt) {
    openSlip().type("请输入手机号码", "13900000011");
    strikeThenTap(GetParam(), server, phone, "SendSign.action", "发送凭证");
    expectTold(GetParam(), phone, "网络连接超时,签购单可能已发送,请先查看该手机的短信", "提交成功");
    EXPECT_FALSE(phone.sees("提交失败"));
    ASSERT_EQ(server.smsOutbox.size(), 1);
    EXPECT_EQ(server.smsOutbox[0].to, "13900000011");
}

// Withdrawn, its answer lost: the merchant is told where to see whether it stood, the slip offers it no more, and the
// server drew it once.
TEST_P(SlipLoss, WithdrawalSaysWhereToSeeItAndIsNotOfferedAgain) {
    openSlip().waitFor("提现");
    strikeThenTap(GetParam(), server, phone, "AppT0.action", "提现");
    expectTold(GetParam(), phone, "网络连接超时,提现申请可能已提交,请在提现中查询该笔交易", "已提交");
    EXPECT_FALSE(phone.canTap(GetParam().isLost ? "提现" : "已提交"));
    EXPECT_FALSE(phone.sees("网络异常，请稍后再试"));
    EXPECT_TRUE(server.ledger().at(0).isWithdrawn);
    EXPECT_EQ(server.requests("AppT0.action").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Losses, SlipLoss, testing::ValuesIn(kLosses), nameOfLoss);

}  // namespace
}  // namespace vantelo
